// Scanning through SANE: the list of devices, a device's main options
// (resolution, mode, scan area), the scan itself on a worker thread, and the
// hand-over of the scanned picture to the window's thread by a queued signal
// that carries the picture's number.
#pragma once

#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tapetra {

struct ScanDeviceInfo {
    std::string name; // what sane_open takes
    std::string vendor, model, type;
    // "Vendor Model (name)" for lists.
    std::string Label() const;
};

// Keeps SANE initialised while anybody holds it; the last holder ends it.
class SaneLibrary {
public:
    static std::shared_ptr<SaneLibrary> Acquire(std::string* error);
    ~SaneLibrary();
    SaneLibrary(const SaneLibrary&) = delete;
    SaneLibrary& operator=(const SaneLibrary&) = delete;

private:
    SaneLibrary() = default;
};

// The devices SANE finds now. Empty with a German reason in *error when SANE
// cannot start; empty without error when there simply is none.
std::vector<ScanDeviceInfo> ListScanDevices(std::string* error);

struct ScanRange {
    double min = 0, max = 0, quant = 0;
};

// The options the scan dialog offers, as far as the device has them.
struct ScanOptions {
    bool hasResolution = false;
    ScanRange resolutionRange;          // when the device gives a range
    std::vector<double> resolutionList; // when it gives a list of values
    double resolution = 0;              // dots per inch

    bool hasMode = false;
    std::vector<std::string> modes;
    std::string mode;

    bool hasArea = false;
    bool areaInMillimetres = true; // else pixels
    ScanRange xRange, yRange;
    double left = 0, top = 0, right = 0, bottom = 0;
};

enum class ScanOutcome { Picture, Cancelled, Failed };

struct ScanResult {
    ScanOutcome outcome = ScanOutcome::Failed;
    TDib picture;      // pixels when outcome == Picture
    std::string error; // German text when outcome == Failed
};

// One opened device. Not for use from two threads at once.
class ScanDevice {
public:
    // Opens the device `name`; nullptr with a German reason on failure.
    static std::unique_ptr<ScanDevice> Open(const std::string& name, std::string* error);
    ~ScanDevice();
    ScanDevice(const ScanDevice&) = delete;
    ScanDevice& operator=(const ScanDevice&) = delete;

    const std::string& Name() const { return name_; }
    ScanOptions Options() const;
    // Sets mode, then resolution, then area (a mode can change the others'
    // limits); values the device cannot take exactly are taken as near as
    // it can. False with a German reason when the device refuses one.
    bool Apply(const ScanOptions& options, std::string* error);
    // Sets any option by its SANE name from text (numbers or words), as the
    // device's own option list has it. For settings beyond the dialog's.
    bool SetOption(const std::string& optionName, const std::string& value, std::string* error);

    // Scans one picture. Blocks; checks `cancel` between reads.
    ScanResult Scan(const ProgressFn& progress, const std::atomic<bool>& cancel);

private:
    ScanDevice() = default;
    std::shared_ptr<SaneLibrary> library_;
    void* handle_ = nullptr;
    std::string name_;
};

// Pictures that a scan delivered, waiting for the window's thread: the
// number travels in the signal, the picture stays here until it is fetched.
int StoreScannedPicture(TDib picture);
// Takes the picture out; no pixels (Bits == nullptr) for an unknown number.
TDib GetScanedDib(int id);

// A scan on a worker thread. The signals come from that thread; connected
// with a queued connection they arrive in the receiver's thread.
class ScanJob : public QObject {
    Q_OBJECT
public:
    explicit ScanJob(std::unique_ptr<ScanDevice> device, QObject* parent = nullptr);
    ~ScanJob() override; // cancels a running scan and waits for it

    void Start();
    void Cancel() { cancel_ = true; }
    bool Running() const { return running_; }

signals:
    void progress(int percent);
    // pictureId > 0: a picture for GetScanedDib. Otherwise `error` tells
    // why not (empty when the scan was cancelled).
    void finished(int pictureId, bool cancelled, QString error);

private:
    std::unique_ptr<ScanDevice> device_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> running_{false};
    std::thread worker_;
};

// Converts the data of one SANE frame set into a picture (exposed for tests).
// `frames` holds one buffer for single-pass formats or three for separate
// red, green and blue frames.
struct SaneFrame {
    int format = 0; // SANE_Frame
    int depth = 8;
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    int lines = 0;
    std::vector<std::uint8_t> data;
};
TDib PictureFromFrames(const std::vector<SaneFrame>& frames, std::string* error);

} // namespace tapetra

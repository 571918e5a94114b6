// Looking for scanners without freezing the window: SANE can take seconds
// to ask every backend, so the list is made on a worker thread and reported
// by a signal that, connected queued, arrives in the receiver's thread.
#pragma once

#include "sane_scanner.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tapetra {

class ScanDeviceSearch : public QObject {
    Q_OBJECT
public:
    // How devices are listed: ListScanDevices, or a stand-in in tests.
    using Lister = std::function<std::vector<ScanDeviceInfo>(std::string* error)>;

    explicit ScanDeviceSearch(Lister lister = ListScanDevices, QObject* parent = nullptr);
    ~ScanDeviceSearch() override; // waits for a search that still runs

    // Starts a search unless one runs.
    void Start();
    bool Running() const { return running_; }
    // The result of the search that `finished` reported.
    const std::vector<ScanDeviceInfo>& Devices() const { return devices_; }
    const std::string& Error() const { return error_; }

signals:
    // From the worker thread, after the result is in place.
    void finished();

private:
    Lister lister_;
    std::vector<ScanDeviceInfo> devices_;
    std::string error_;
    std::atomic<bool> running_{false};
    std::thread worker_;
};

} // namespace tapetra

/*
 * Drives scanners through SANE. SaneLibrary::Acquire shares one initialised library through a weak
 * pointer, so sane_init runs once while any holder lives and sane_exit runs when the last one
 * goes; every ScanDevice holds it for the life of its handle. Options and Apply translate between
 * SANE options and ScanOptions, Scan reads all frames of one scan into memory under size limits,
 * and PictureFromFrames turns them into a 1-, 8- or 24-bit TDib. ScanJob runs Scan on its own
 * thread and passes the picture on through a locked, numbered store that GetScanedDib takes it
 * from.
 */
#include "sane_scanner.h"

#include "raster/picture/rastra.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace tapetra {

namespace {

// Guards g_library, so two threads cannot both run sane_init.
std::mutex g_libraryMutex;
// Weak, so the library ends when the last shared pointer handed out goes.
std::weak_ptr<SaneLibrary> g_library;

// Guards g_pictures and g_nextPicture, which the scan thread and the GUI thread both touch.
std::mutex g_picturesMutex;
std::map<int, TDib> g_pictures;
// Ids start at 1 and only grow, so 0 never names a picture, and ScanJob reports 0 for none.
int g_nextPicture = 1;

// Largest amount of data accepted for one frame: a full-size 16-bit colour picture.
constexpr std::int64_t kMaxFrameBytes = std::int64_t{kMaxDibSide} * kMaxDibSide * 6;

// SANE's own text for a status, used inside the German messages.
std::string statusText(SANE_Status status) { return sane_strstatus(status); }

// The header keeps the handle as void*.
SANE_Handle handleOf(void* h) { return static_cast<SANE_Handle>(h); }

// Finds an option by its name; -1 when the device has none.
int findOption(SANE_Handle h, const char* name)
{
    SANE_Int count = 0;
    // Option 0 holds the number of options, itself included, so the search runs from 1 to count −
    // 1.
    if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return -1;
    for (int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (d && d->name && std::strcmp(d->name, name) == 0)
            return i;
    }
    return -1;
}

// An active, settable option holding one number (integer or fixed point).
const SANE_Option_Descriptor* numberOption(SANE_Handle h, int index)
{
    // Accepts findOption's -1 directly, so callers need no separate check.
    if (index < 0)
        return nullptr;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, index);
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap))
        return nullptr;
    // Options of more than one word (arrays) are turned away, since the helpers below read and
    // write a single SANE_Word.
    if ((d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) || d->size != sizeof(SANE_Word))
        return nullptr;
    return d;
}

double toDouble(const SANE_Option_Descriptor& d, SANE_Word w)
{
    // Fixed-point words are 16.16: 150 × 65536 = 9830400 unfixes to 150.0.
    return d.type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : static_cast<double>(w);
}

SANE_Word toWord(const SANE_Option_Descriptor& d, double v)
{
    // Integers are rounded, 299.6 becoming 300.
    return d.type == SANE_TYPE_FIXED ? SANE_FIX(v) : static_cast<SANE_Word>(std::lround(v));
}

bool getNumber(SANE_Handle h, int index, const SANE_Option_Descriptor& d, double* out)
{
    SANE_Word w = 0;
    // On failure *out stays as it was.
    if (sane_control_option(h, index, SANE_ACTION_GET_VALUE, &w, nullptr) != SANE_STATUS_GOOD)
        return false;
    *out = toDouble(d, w);
    return true;
}

SANE_Status setNumber(SANE_Handle h, int index, const SANE_Option_Descriptor& d, double v)
{
    SANE_Word w = toWord(d, v);
    return sane_control_option(h, index, SANE_ACTION_SET_VALUE, &w, nullptr);
}

ScanRange rangeOf(const SANE_Option_Descriptor& d)
{
    ScanRange r;
    // Without a range constraint (a word list, or none) the ScanRange keeps its defaults.
    if (d.constraint_type == SANE_CONSTRAINT_RANGE && d.constraint.range) {
        r.min = toDouble(d, d.constraint.range->min);
        r.max = toDouble(d, d.constraint.range->max);
        r.quant = toDouble(d, d.constraint.range->quant);
    }
    return r;
}

std::string refusedText(const char* what, SANE_Status status)
{
    return std::string("Der Scanner nimmt die Einstellung \"") + what + "\" nicht an (" + statusText(status) + ").";
}

std::string busyText() { return "Der Scanner ist belegt. Bitte versuchen Sie es später noch einmal."; }

std::string scanErrorText(SANE_Status status)
{
    switch (status) {
    // Statuses a user can act on get their own words; the rest carry SANE's text.
    case SANE_STATUS_DEVICE_BUSY:
        return busyText();
    case SANE_STATUS_NO_DOCS:
        return "Im Scanner liegt keine Vorlage.";
    case SANE_STATUS_JAMMED:
        return "Im Scanner hat sich das Papier gestaut.";
    case SANE_STATUS_COVER_OPEN:
        return "Der Deckel des Scanners ist offen.";
    case SANE_STATUS_NO_MEM:
        return "Nicht genug Speicher für den Scanvorgang.";
    default:
        return "Der Scanvorgang ist fehlgeschlagen: " + statusText(status) + ".";
    }
}

// 16-bit samples come in the machine's byte order; the picture keeps the high byte.
std::uint8_t sample(const std::uint8_t* row, int index, int depth)
{
    // `index` counts samples, not pixels: in RGB the green of pixel x is index 3x + 1. At depth 1,
    // index 10 is bit 5 of byte 1.
    if (depth == 8)
        return row[index];
    if (depth == 16) {
        std::uint16_t v;
        // memcpy, as the sample need not be aligned; 0xABCD keeps 0xAB.
        std::memcpy(&v, row + std::ptrdiff_t{index} * 2, 2);
        return static_cast<std::uint8_t>(v >> 8);
    }
    // Depth 1: most significant bit first; a set bit is full intensity.
    return (row[index / 8] >> (7 - index % 8)) & 1 ? 255 : 0;
}

std::int64_t bitsPerLine(const SaneFrame& f)
{
    // Bits a line needs: 100 RGB pixels at depth 16 need 100 × 3 × 16 = 4800 bits, so
    // bytes_per_line must be at least 600.
    const int channels = f.format == SANE_FRAME_RGB ? 3 : 1;
    return std::int64_t{f.pixelsPerLine} * channels * f.depth;
}

} // namespace

std::string ScanDeviceInfo::Label() const
{
    // Gives "vendor model (name)", dropping whichever of vendor and model is empty, and the bare
    // device name when both are.
    std::string label = vendor;
    if (!model.empty())
        label += (label.empty() ? "" : " ") + model;
    return label.empty() ? name : label + " (" + name + ")";
}

std::shared_ptr<SaneLibrary> SaneLibrary::Acquire(std::string* error)
{
    // Held for the whole call, so two callers cannot both find no library and both initialise.
    std::lock_guard lock(g_libraryMutex);
    if (auto existing = g_library.lock())
        return existing;
    SANE_Int version = 0;
    // No authorisation callback is given, and the version is not used.
    const SANE_Status status = sane_init(&version, nullptr);
    if (status != SANE_STATUS_GOOD) {
        if (error)
            *error = "Die Scanner-Schnittstelle SANE lässt sich nicht starten (" + statusText(status) + ").";
        return nullptr;
    }
    std::shared_ptr<SaneLibrary> library(new SaneLibrary);
    // Only the weak pointer is kept here, so this library lives exactly as long as its shared
    // owners.
    g_library = library;
    return library;
}

// Runs when the last shared owner goes, e.g. when the last ScanDevice is closed.
SaneLibrary::~SaneLibrary() { sane_exit(); }

std::vector<ScanDeviceInfo> ListScanDevices(std::string* error)
{
    std::vector<ScanDeviceInfo> devices;
    const auto library = SaneLibrary::Acquire(error);
    if (!library)
        return devices;
    const SANE_Device** list = nullptr;
    // SANE_FALSE asks for network devices as well as local ones.
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
        if (error)
            *error = "Die Liste der Scanner ist nicht zu bekommen (" + statusText(status) + ").";
        return devices;
    }
    // The list belongs to SANE and dies with sane_exit, so every string is copied while `library`
    // still holds it; null strings become empty.
    for (; list && *list; ++list) {
        const SANE_Device& d = **list;
        devices.push_back({d.name ? d.name : "", d.vendor ? d.vendor : "", d.model ? d.model : "",
                           d.type ? d.type : ""});
    }
    return devices;
}

std::unique_ptr<ScanDevice> ScanDevice::Open(const std::string& name, std::string* error)
{
    // The library moves into the device, so sane_exit cannot run while the handle is open.
    auto library = SaneLibrary::Acquire(error);
    if (!library)
        return nullptr;
    SANE_Handle h = nullptr;
    const SANE_Status status = sane_open(name.c_str(), &h);
    if (status != SANE_STATUS_GOOD || !h) {
        if (error) {
            // SANE answers an unknown name with INVAL, which is worded as not found.
            if (status == SANE_STATUS_DEVICE_BUSY)
                *error = busyText();
            else if (status == SANE_STATUS_INVAL)
                *error = "Der Scanner \"" + name + "\" wurde nicht gefunden.";
            else
                *error = "Der Scanner \"" + name + "\" lässt sich nicht öffnen (" + statusText(status) + ").";
        }
        return nullptr;
    }
    std::unique_ptr<ScanDevice> device(new ScanDevice);
    device->library_ = std::move(library);
    device->handle_ = h;
    device->name_ = name;
    return device;
}

ScanDevice::~ScanDevice()
{
    // Closes the handle in the body, which runs before library_ and with it possibly sane_exit.
    if (handle_)
        sane_close(handleOf(handle_));
}

ScanOptions ScanDevice::Options() const
{
    const SANE_Handle h = handleOf(handle_);
    ScanOptions o;
    const int res = findOption(h, SANE_NAME_SCAN_RESOLUTION);
    // Resolution counts only when it is a settable single number that could be read.
    if (const SANE_Option_Descriptor* d = numberOption(h, res); d && getNumber(h, res, *d, &o.resolution)) {
        o.hasResolution = true;
        if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
            o.resolutionRange = rangeOf(*d);
        } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
            // A word list keeps its length in element 0: {3, 150, 300, 600} gives three
            // resolutions.
            const SANE_Word* list = d->constraint.word_list;
            for (SANE_Word i = 1; i <= list[0]; ++i)
                o.resolutionList.push_back(toDouble(*d, list[i]));
        }
    }
    const int mode = findOption(h, SANE_NAME_SCAN_MODE);
    if (mode >= 0) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, mode);
        // Mode needs a settable string option restricted to a string list; that list becomes
        // `modes`.
        if (d && d->type == SANE_TYPE_STRING && SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap) &&
            d->size > 0 && d->constraint_type == SANE_CONSTRAINT_STRING_LIST && d->constraint.string_list) {
            // The buffer has the option's full size; the value read ends at its first NUL and is
            // cut there.
            std::string value(static_cast<std::size_t>(d->size), '\0');
            if (sane_control_option(h, mode, SANE_ACTION_GET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD) {
                value.resize(std::strlen(value.c_str()));
                o.hasMode = true;
                o.mode = value;
                for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
                    o.modes.emplace_back(*s);
            }
        }
    }
    const int ids[4] = {findOption(h, SANE_NAME_SCAN_TL_X), findOption(h, SANE_NAME_SCAN_TL_Y),
                        findOption(h, SANE_NAME_SCAN_BR_X), findOption(h, SANE_NAME_SCAN_BR_Y)};
    const SANE_Option_Descriptor* ds[4];
    double values[4];
    // The area counts only when all four corners are settable numbers that read back; one corner
    // lacking drops it all.
    bool area = true;
    for (int i = 0; i < 4; ++i) {
        ds[i] = numberOption(h, ids[i]);
        area = area && ds[i] && getNumber(h, ids[i], *ds[i], &values[i]);
    }
    if (area) {
        o.hasArea = true;
        // Unit and x range come from the top-left x option, the y range from top-left y; the
        // bottom-right options' own units and ranges are not read.
        o.areaInMillimetres = ds[0]->unit == SANE_UNIT_MM;
        o.xRange = rangeOf(*ds[0]);
        o.yRange = rangeOf(*ds[1]);
        o.left = values[0];
        o.top = values[1];
        o.right = values[2];
        o.bottom = values[3];
    }
    return o;
}

bool ScanDevice::Apply(const ScanOptions& options, std::string* error)
{
    const SANE_Handle h = handleOf(handle_);
    // Writes the message and yields false, so each refusal returns in one line.
    auto refuse = [error](const char* what, SANE_Status status) {
        if (error)
            *error = refusedText(what, status);
        return false;
    };
    // Mode, resolution and area are applied in that order; the first refusal stops, with earlier
    // settings left in place.
    if (options.hasMode) {
        const int mode = findOption(h, SANE_NAME_SCAN_MODE);
        const SANE_Option_Descriptor* d = mode >= 0 ? sane_get_option_descriptor(h, mode) : nullptr;
        // An option the device lacks or cannot set is skipped without error.
        if (d && d->type == SANE_TYPE_STRING && d->size > 0 && SANE_OPTION_IS_SETTABLE(d->cap)) {
            std::string value = options.mode;
            // SANE reads the option's full size, so the value is padded with NULs up to it, and to
            // at least one NUL past the text.
            value.resize(std::max<std::size_t>(value.size() + 1, static_cast<std::size_t>(d->size)), '\0');
            const SANE_Status s = sane_control_option(h, mode, SANE_ACTION_SET_VALUE, value.data(), nullptr);
            if (s != SANE_STATUS_GOOD)
                return refuse("Modus", s);
        }
    }
    if (options.hasResolution) {
        const int res = findOption(h, SANE_NAME_SCAN_RESOLUTION);
        if (const SANE_Option_Descriptor* d = numberOption(h, res)) {
            const SANE_Status s = setNumber(h, res, *d, options.resolution);
            if (s != SANE_STATUS_GOOD)
                return refuse("Auflösung", s);
        }
    }
    if (options.hasArea) {
        // Bottom-right first when the area grows, top-left first when it
        // shrinks, so that no step makes an empty area.
        const std::pair<const char*, double> order[4] = {{SANE_NAME_SCAN_BR_X, options.right},
                                                         {SANE_NAME_SCAN_BR_Y, options.bottom},
                                                         {SANE_NAME_SCAN_TL_X, options.left},
                                                         {SANE_NAME_SCAN_TL_Y, options.top}};
        // The corners always go bottom-right first, then top-left; each corner that is absent or
        // no number is skipped.
        for (const auto& [name, value] : order) {
            const int id = findOption(h, name);
            if (const SANE_Option_Descriptor* d = numberOption(h, id)) {
                const SANE_Status s = setNumber(h, id, *d, value);
                if (s != SANE_STATUS_GOOD)
                    return refuse("Scanbereich", s);
            }
        }
    }
    return true;
}

bool ScanDevice::SetOption(const std::string& optionName, const std::string& value, std::string* error)
{
    const SANE_Handle h = handleOf(handle_);
    // Any option by its SANE name, with the value given as text.
    const int id = findOption(h, optionName.c_str());
    const SANE_Option_Descriptor* d = id >= 0 ? sane_get_option_descriptor(h, id) : nullptr;
    // Read-only or absent options, and those of no size, count as not there.
    if (!d || !SANE_OPTION_IS_SETTABLE(d->cap) || d->size <= 0) {
        if (error)
            *error = "Der Scanner hat keine Einstellung \"" + optionName + "\".";
        return false;
    }
    // Stays INVAL for types not handled below (buttons, groups, arrays), which are then refused.
    SANE_Status s = SANE_STATUS_INVAL;
    if (d->type == SANE_TYPE_STRING) {
        std::string v = value;
        v.resize(std::max<std::size_t>(v.size() + 1, static_cast<std::size_t>(d->size)), '\0');
        s = sane_control_option(h, id, SANE_ACTION_SET_VALUE, v.data(), nullptr);
    } else if (d->size == sizeof(SANE_Word) && (d->type == SANE_TYPE_BOOL || d->type == SANE_TYPE_INT ||
                                                 d->type == SANE_TYPE_FIXED)) {
        // Numbers are parsed with strtod, so text that is no number sets 0; the result then
        // converts as in toWord.
        SANE_Word w = 0;
        // Booleans take "yes", "true" or "1" as true; any other text is false.
        if (d->type == SANE_TYPE_BOOL)
            w = (value == "yes" || value == "true" || value == "1") ? SANE_TRUE : SANE_FALSE;
        else
            w = toWord(*d, std::strtod(value.c_str(), nullptr));
        s = sane_control_option(h, id, SANE_ACTION_SET_VALUE, &w, nullptr);
    }
    if (s != SANE_STATUS_GOOD) {
        if (error)
            *error = refusedText(optionName.c_str(), s);
        return false;
    }
    return true;
}

ScanResult ScanDevice::Scan(const ProgressFn& progress, const std::atomic<bool>& cancel)
{
    const SANE_Handle h = handleOf(handle_);
    ScanResult result;
    std::vector<SaneFrame> frames;
    // One read takes at most 64 KiB.
    std::vector<SANE_Byte> buffer(64 * 1024);
    bool cancelSent = false;
    // Every way out of here ends the device's scan, so that the next can start.
    struct EndScan {
        SANE_Handle h;
        ~EndScan() { sane_cancel(h); }
    } endScan{h};

    // Both lambdas move `result` out, so each is called only as a return value.
    auto failed = [&result](std::string text) {
        result.outcome = ScanOutcome::Failed;
        result.error = std::move(text);
        return std::move(result);
    };
    auto cancelled = [&result] {
        result.outcome = ScanOutcome::Cancelled;
        return std::move(result);
    };

    for (;;) {
        // Checked before every frame, so a cancel between the three colour frames starts no new
        // one.
        if (cancel)
            return cancelled();
        SANE_Status status = sane_start(h);
        if (status == SANE_STATUS_CANCELLED)
            return cancelled();
        if (status != SANE_STATUS_GOOD)
            return failed(scanErrorText(status));
        SANE_Parameters p{};
        status = sane_get_parameters(h, &p);
        if (status != SANE_STATUS_GOOD)
            return failed(scanErrorText(status));
        SaneFrame frame;
        frame.format = p.format;
        frame.depth = p.depth;
        frame.bytesPerLine = p.bytes_per_line;
        frame.pixelsPerLine = p.pixels_per_line;
        // Depth, width, bytes per line and line count are checked against what PictureFromFrames
        // can take; a line count of -1 passes.
        if ((p.depth != 1 && p.depth != 8 && p.depth != 16) || p.pixels_per_line < 1 ||
            p.pixels_per_line > kMaxDibSide || p.bytes_per_line < 1 || p.lines > kMaxDibSide ||
            std::int64_t{p.bytes_per_line} * 8 < bitsPerLine(frame) ||
            (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB && p.format != SANE_FRAME_RED &&
             p.format != SANE_FRAME_GREEN && p.format != SANE_FRAME_BLUE))
            return failed("Der Scanner liefert ein Bildformat, das Tapetra nicht kennt.");
        // Lines may be unknown (-1, hand scanners): then the data tells.
        const std::int64_t limit = std::int64_t{p.bytes_per_line} * kMaxDibSide;
        // `limit` bounds scans of unknown length at kMaxDibSide lines; `expected` is 0 then, and
        // no progress is reported.
        const std::int64_t expected = p.lines > 0 ? std::int64_t{p.bytes_per_line} * p.lines : 0;
        if (expected > kMaxFrameBytes)
            return failed("Der Scanbereich ist zu groß für ein Bild.");
        try {
            // Reserves the whole frame up front; bad_alloc here becomes the out-of-memory message.
            if (expected > 0)
                frame.data.reserve(static_cast<std::size_t>(expected));
        } catch (const std::bad_alloc&) {
            return failed(scanErrorText(SANE_STATUS_NO_MEM));
        }
        // Gray and RGB come in one frame, the separate colours in three.
        const int framesTotal = p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB ? 1 : 3;
        for (;;) {
            // Cancel is sent only once, and the loop keeps reading until the device reports
            // cancelled or the end.
            if (cancel && !cancelSent) {
                // The device answers the reads that follow with "cancelled".
                sane_cancel(h);
                cancelSent = true;
            }
            SANE_Int length = 0;
            status = sane_read(h, buffer.data(), static_cast<SANE_Int>(buffer.size()), &length);
            if (status == SANE_STATUS_EOF)
                break;
            if (status == SANE_STATUS_CANCELLED)
                return cancelled();
            if (status != SANE_STATUS_GOOD)
                return failed(scanErrorText(status));
            // A good read of no bytes just reads again.
            if (length <= 0)
                continue;
            // Checked before appending, so the frame never outgrows the limit.
            if (static_cast<std::int64_t>(frame.data.size()) + length > limit)
                return failed("Der Scanbereich ist zu groß für ein Bild.");
            try {
                frame.data.insert(frame.data.end(), buffer.begin(), buffer.begin() + length);
            } catch (const std::bad_alloc&) {
                return failed(scanErrorText(SANE_STATUS_NO_MEM));
            }
            if (expected > 0) {
                const std::int64_t done = std::min<std::int64_t>(static_cast<std::int64_t>(frame.data.size()),
                                                                 expected);
                const int inFrame = static_cast<int>(done * 100 / expected);
                // Progress over all frames: the second of three frames half done gives (1 × 100 +
                // 50) / 3 = 50.
                Report(progress, (static_cast<int>(frames.size()) * 100 + inFrame) / framesTotal);
            }
        }
        // A cancel that came too late for the device still discards the frame.
        if (cancel)
            return cancelled();
        // Only whole lines count: 10 000 bytes at 300 bytes per line give 33 lines, and never more
        // than the lines announced.
        frame.lines = static_cast<int>(static_cast<std::int64_t>(frame.data.size()) / p.bytes_per_line);
        if (p.lines > 0)
            frame.lines = std::min(frame.lines, p.lines);
        frames.push_back(std::move(frame));
        // At most three frames are taken, even if the device never marks one as last.
        if (p.last_frame || frames.size() >= 3)
            break;
    }
    std::string error;
    result.picture = PictureFromFrames(frames, &error);
    // PictureFromFrames signals failure by a picture without Bits, with `error` set.
    if (!result.picture.Bits)
        return failed(error);
    result.outcome = ScanOutcome::Picture;
    return result;
}

TDib PictureFromFrames(const std::vector<SaneFrame>& frames, std::string* error)
{
    TDib picture;
    auto fail = [&](const char* text) {
        if (error)
            *error = text;
        return TDib{};
    };
    if (frames.empty())
        return fail("Der Scanner hat kein Bild geliefert.");
    const SaneFrame& first = frames.front();
    const int width = first.pixelsPerLine;
    // Height is the fewest lines any frame delivered, so every row read below exists in every
    // frame.
    int height = first.lines;
    for (const SaneFrame& f : frames) {
        // Frames must agree in depth and width, and each must hold its pixels within a line.
        if (f.depth != first.depth || f.pixelsPerLine != width || f.bytesPerLine < 1 ||
            std::int64_t{f.bytesPerLine} * 8 < bitsPerLine(f))
            return fail("Der Scanner liefert ein Bildformat, das Tapetra nicht kennt.");
        height = std::min({height, f.lines, static_cast<int>(static_cast<std::int64_t>(f.data.size()) /
                                                             f.bytesPerLine)});
    }
    if (width < 1 || height < 1)
        return fail("Der Scanner hat kein Bild geliefert.");
    if (width > kMaxDibSide || height > kMaxDibSide)
        return fail("Der Scanbereich ist zu groß für ein Bild.");
    const int depth = first.depth;

    // A single gray frame gives a 1-bit picture at depth 1 and an 8-bit grey one otherwise.
    if (frames.size() == 1 && first.format == SANE_FRAME_GRAY) {
        if (depth == 1) {
            // SANE's set bit is black; in the picture's standard palette 0 is black.
            newdib(picture, width, height, 1, nullptr, 0);
            if (!picture.Bits)
                return fail("Nicht genug Speicher für das gescannte Bild.");
            // Whole bytes are inverted, so bits past the width are inverted too: width 10 uses 2
            // bytes.
            const std::size_t bytes = (static_cast<std::size_t>(width) + 7) / 8;
            for (int y = 0; y < height; ++y) {
                const std::uint8_t* src = first.data.data() + std::ptrdiff_t{y} * first.bytesPerLine;
                std::uint8_t* dst = DibRow(picture, y);
                for (std::size_t i = 0; i < bytes; ++i)
                    dst[i] = static_cast<std::uint8_t>(~src[i]);
            }
            return picture;
        }
        // A 256-entry ramp in which index i is grey level i, so samples are stored as they are.
        BITMAPINFO grey{};
        for (int i = 0; i < 256; ++i)
            grey.bmiColors[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                 static_cast<std::uint8_t>(i), 0};
        newdib(picture, width, height, 8, &grey, 256);
        if (!picture.Bits)
            return fail("Nicht genug Speicher für das gescannte Bild.");
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* src = first.data.data() + std::ptrdiff_t{y} * first.bytesPerLine;
            std::uint8_t* dst = DibRow(picture, y);
            // 8-bit rows copy straight; 16-bit samples keep their high byte.
            if (depth == 8)
                std::memcpy(dst, src, static_cast<std::size_t>(width));
            else
                for (int x = 0; x < width; ++x)
                    dst[x] = sample(src, x, depth);
        }
        return picture;
    }

    // Every other case becomes a 24-bit picture.
    newdib(picture, width, height, 24, nullptr, 0);
    if (!picture.Bits)
        return fail("Nicht genug Speicher für das gescannte Bild.");
    if (frames.size() == 1 && first.format == SANE_FRAME_RGB) {
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* src = first.data.data() + std::ptrdiff_t{y} * first.bytesPerLine;
            std::uint8_t* dst = DibRow(picture, y);
            for (int x = 0; x < width; ++x, dst += 3) {
                // The picture's pixels are stored blue, green, red, so red goes to byte 2.
                dst[2] = sample(src, 3 * x, depth);
                dst[1] = sample(src, 3 * x + 1, depth);
                dst[0] = sample(src, 3 * x + 2, depth);
            }
        }
        return picture;
    }
    // Separate red, green and blue frames: each fills its byte of the pixels.
    bool seen[3] = {false, false, false};
    for (const SaneFrame& f : frames) {
        // Red, green and blue frames write bytes 2, 1 and 0 of each pixel; a gray frame among
        // several, or a repeated colour, fails.
        const int offset = f.format == SANE_FRAME_RED ? 2 : f.format == SANE_FRAME_GREEN ? 1 : f.format == SANE_FRAME_BLUE ? 0 : -1;
        if (offset < 0 || seen[offset]) {
            // Frees the half-filled picture before failing.
            deldib(picture);
            return fail("Der Scanner liefert ein Bildformat, das Tapetra nicht kennt.");
        }
        seen[offset] = true;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* src = f.data.data() + std::ptrdiff_t{y} * f.bytesPerLine;
            std::uint8_t* dst = DibRow(picture, y) + offset;
            for (int x = 0; x < width; ++x, dst += 3)
                *dst = sample(src, x, depth);
        }
    }
    return picture;
}

int StoreScannedPicture(TDib picture)
{
    std::lock_guard lock(g_picturesMutex);
    const int id = g_nextPicture++;
    g_pictures.emplace(id, std::move(picture));
    return id;
}

TDib GetScanedDib(int id)
{
    std::lock_guard lock(g_picturesMutex);
    // Taking removes the picture, so each id yields it once; an unknown or taken id gives an empty
    // TDib.
    const auto found = g_pictures.find(id);
    if (found == g_pictures.end())
        return {};
    TDib picture = std::move(found->second);
    g_pictures.erase(found);
    return picture;
}

// The job owns the device for its whole life.
ScanJob::ScanJob(std::unique_ptr<ScanDevice> device, QObject* parent) : QObject(parent), device_(std::move(device)) {}

ScanJob::~ScanJob()
{
    // Makes a running Scan stop at its next check, then waits for the thread, so the thread never
    // outlives `this` or device_.
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
}

void ScanJob::Start()
{
    // Ignored while a scan runs or without a device.
    if (running_ || !device_)
        return;
    // Joins the thread of the previous, finished scan before a new one takes worker_.
    if (worker_.joinable())
        worker_.join();
    cancel_ = false;
    running_ = true;
    worker_ = std::thread([this] {
        // progress and finished are emitted from the worker thread.
        ScanResult r = device_->Scan([this](int p) { emit progress(p); }, cancel_);
        int id = 0;
        if (r.outcome == ScanOutcome::Picture)
            id = StoreScannedPicture(std::move(r.picture));
        // Cleared before finished is emitted, so a receiver already sees the job idle.
        running_ = false;
        // id is 0 unless a picture was stored; the error text is empty unless the scan failed.
        emit finished(id, r.outcome == ScanOutcome::Cancelled, QString::fromStdString(r.error));
    });
}

} // namespace tapetra

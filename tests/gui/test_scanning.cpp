// Scanning through SANE's "test" backend (enabled by the test program's own
// SANE configuration): devices, options, pictures compared with what
// scanimage makes of the same scan, cancelling, errors, and the scan tab.
#include "intake_wizard.h"

#include "platform/sane_scanner.h"
#include "support/modal.h"
#include "support/pnm.h"
#include "wizard/image_button.h"
#include "platform/scan_form.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>

#include <sane/sane.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>

namespace tapetra::test {
// Directory passed to scanimage as SANE_CONFIG_DIR, so the command-line reference scan uses the
// same "test" backend configuration as the code under test.
extern std::string g_saneConfigDir;
}

using namespace tapetra;
using namespace tapetra::test;

namespace {

// One SANE option name with the text of its value, applied in list order by scanWith and turned
// into command-line flags by scanimageOf.
struct Setting {
    std::string option, value;
};

// scanimage's picture for the same device and settings.
RgbImage scanimageOf(const std::string& device, const std::vector<Setting>& settings)
{
    // Output goes to stdout as PNM; the device name is appended as given.
    std::string cmd = "SANE_CONFIG_DIR=" + Q(g_saneConfigDir) + " scanimage -d " + device + " --format=pnm";
    for (const Setting& s : settings)
        cmd += s.option.size() == 1 ? " -" + s.option + " " + Q(s.value) : " --" + s.option + "=" + Q(s.value);
    TempDir tmp;
    // Errors from scanimage are thrown away; a non-zero exit status yields an empty RgbImage,
    // which callers detect with valid() and either assert on or skip.
    if (Shell(cmd + " > " + Q(tmp / "scan.pnm") + " 2>/dev/null") != 0)
        return {};
    return ParsePnm(ReadBytes(tmp / "scan.pnm"));
}

// Opens the device, sets every option in order and scans to the end. A failed open returns an
// empty ScanResult. A failed option is recorded as a non-fatal expectation and does not stop the
// scan.
ScanResult scanWith(const std::string& device, const std::vector<Setting>& settings)
{
    std::string error;
    auto d = ScanDevice::Open(device, &error);
    EXPECT_TRUE(d) << error;
    if (!d)
        return {};
    for (const Setting& s : settings)
        EXPECT_TRUE(d->SetOption(s.option, s.value, &error)) << s.option << ": " << error;
    // The flag is never set, so Scan runs until the device has delivered the whole picture.
    std::atomic<bool> cancel{false};
    return d->Scan({}, cancel);
}

// The red, green and blue of a picture's pixel, whatever its depth.
void rgbAt(const TDib& dib, int x, int y, int out[3])
{
    // For 24-bit pictures getpixel gives a packed colour. For the other depths it gives a palette
    // index, which is looked up in bmiColors below.
    const std::uint32_t v = getpixel(dib, x, y);
    if (DibBitCount(dib) == 24) {
        out[0] = GetRValue(v), out[1] = GetGValue(v), out[2] = GetBValue(v);
        return;
    }
    const RGBQUAD& c = dib.Info->bmiColors[v];
    out[0] = c.rgbRed, out[1] = c.rgbGreen, out[2] = c.rgbBlue;
}

// Polls done while Qt keeps processing events. It returns false after ms milliseconds, 20 seconds
// by default, so an ASSERT around it fails instead of hanging.
bool waitFor(const std::function<bool()>& done, int ms = 20000) { return QTest::qWaitFor(done, ms); }

} // namespace

// The test backend's configuration yields exactly two devices, in this order; Label() must contain
// the device name.
TEST(Sane, TestBackendShowsItsTwoDevices)
{
    std::string error;
    const auto devices = ListScanDevices(&error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, "test:0");
    EXPECT_EQ(devices[1].name, "test:1");
    EXPECT_NE(devices[0].Label().find("test:0"), std::string::npos);
}

// These are the test backend's defaults for test:0: 50 DPI within 1 to 1200, grey mode, and a scan
// area measured in millimetres. The area is 80 wide and 100 high, and x may go up to 200.
TEST(Sane, MainOptionsOfTheDevice)
{
    std::string error;
    auto d = ScanDevice::Open("test:0", &error);
    ASSERT_TRUE(d) << error;
    const ScanOptions o = d->Options();
    ASSERT_TRUE(o.hasResolution);
    EXPECT_EQ(o.resolution, 50);
    EXPECT_EQ(o.resolutionRange.min, 1);
    EXPECT_EQ(o.resolutionRange.max, 1200);
    ASSERT_TRUE(o.hasMode);
    EXPECT_EQ(o.mode, "Gray");
    EXPECT_NE(std::find(o.modes.begin(), o.modes.end(), "Color"), o.modes.end());
    ASSERT_TRUE(o.hasArea);
    EXPECT_TRUE(o.areaInMillimetres);
    EXPECT_EQ(o.left, 0);
    EXPECT_EQ(o.right, 80);
    EXPECT_EQ(o.bottom, 100);
    EXPECT_EQ(o.xRange.max, 200);

    // Applied settings come back as the device's own.
    ScanOptions changed = o;
    changed.mode = "Color";
    changed.resolution = 75;
    changed.left = 10;
    changed.top = 20;
    changed.right = 30;
    changed.bottom = 60;
    // Apply must push every changed field to the device, so reading Options() again returns the
    // new mode, resolution and all four edges.
    ASSERT_TRUE(d->Apply(changed, &error)) << error;
    const ScanOptions back = d->Options();
    EXPECT_EQ(back.mode, "Color");
    EXPECT_EQ(back.resolution, 75);
    EXPECT_EQ(back.left, 10);
    EXPECT_EQ(back.top, 20);
    EXPECT_EQ(back.right, 30);
    EXPECT_EQ(back.bottom, 60);
}

// Each case scans the colour test pattern at 30 DPI in one mode and depth, then compares every
// pixel channel with scanimage's PNM of the same settings. 16-bit scans must arrive as 8- or
// 24-bit pictures within one step per channel. Three-pass scans deliver separate colour frames
// that must be merged into one 24-bit picture.
TEST(Sane, ScannedPicturesMatchScanimage)
{
    REQUIRE_TOOL("scanimage");
    const std::vector<Setting> common = {{"resolution", "30"}, {"test-picture", "Color pattern"}};
    const struct {
        const char* what;
        std::vector<Setting> settings;
        int bits;
        int tolerance;
    } cases[] = {
        {"grey", {{"mode", "Gray"}, {"depth", "8"}}, 8, 0},
        {"colour", {{"mode", "Color"}, {"depth", "8"}}, 24, 0},
        {"line art", {{"mode", "Gray"}, {"depth", "1"}}, 1, 0},
        {"grey 16 bits", {{"mode", "Gray"}, {"depth", "16"}}, 8, 1},
        {"colour 16 bits", {{"mode", "Color"}, {"depth", "16"}}, 24, 1},
        {"three passes", {{"mode", "Color"}, {"depth", "8"}, {"three-pass", "yes"}}, 24, 0},
        {"three passes, blue first", {{"mode", "Color"}, {"depth", "8"}, {"three-pass", "yes"},
                                      {"three-pass-order", "BGR"}}, 24, 0},
    };
    for (const auto& c : cases) {
        std::vector<Setting> settings = c.settings;
        // The shared resolution and test picture come after each case's own mode and depth
        // settings.
        settings.insert(settings.end(), common.begin(), common.end());
        const ScanResult r = scanWith("test:0", settings);
        ASSERT_EQ(r.outcome, ScanOutcome::Picture) << c.what << ": " << r.error;
        const RgbImage ref = scanimageOf("test:0", settings);
        ASSERT_TRUE(ref.valid()) << c.what;
        ASSERT_EQ(DibWidth(r.picture), ref.width) << c.what;
        ASSERT_EQ(DibHeight(r.picture), ref.height) << c.what;
        EXPECT_EQ(DibBitCount(r.picture), c.bits) << c.what;
        // Counts every channel outside the tolerance. The post-increment in the condition reports
        // only the first three, at counts 0, 1 and 2, and it runs only for a mismatch, because &&
        // short-circuits.
        int differences = 0;
        for (int y = 0; y < ref.height; ++y)
            for (int x = 0; x < ref.width; ++x) {
                int ours[3];
                rgbAt(r.picture, x, y, ours);
                const std::uint8_t* theirs = ref.at(x, y);
                for (int k = 0; k < 3; ++k)
                    if (std::abs(ours[k] - theirs[k]) > c.tolerance && differences++ < 3)
                        ADD_FAILURE() << c.what << " at " << x << "," << y << " channel " << k << ": " << ours[k]
                                      << " vs " << int(theirs[k]);
            }
        EXPECT_EQ(differences, 0) << c.what;
    }
}

// In hand-scanner mode the line count is not known before reading, so the picture's height must
// come from the data actually received.
TEST(Sane, HandScannerWithoutKnownHeight)
{
    const ScanResult r = scanWith("test:0", {{"hand-scanner", "yes"}, {"resolution", "20"}});
    ASSERT_EQ(r.outcome, ScanOutcome::Picture) << r.error;
    EXPECT_GT(DibHeight(r.picture), 0);
    EXPECT_GT(DibWidth(r.picture), 0);
}

TEST(Sane, BusyDeviceMissingDeviceAndEmptyFrames)
{
    // read-return-value makes the backend's reads return the named status. A busy device must end
    // as Failed with the exact message and no picture bits.
    const ScanResult busy = scanWith("test:0", {{"read-return-value", "SANE_STATUS_DEVICE_BUSY"}});
    EXPECT_EQ(busy.outcome, ScanOutcome::Failed);
    EXPECT_EQ(busy.error, "Der Scanner ist belegt. Bitte versuchen Sie es später noch einmal.");
    EXPECT_EQ(busy.picture.Bits, nullptr);
    const ScanResult jammed = scanWith("test:0", {{"read-return-value", "SANE_STATUS_JAMMED"}});
    EXPECT_EQ(jammed.outcome, ScanOutcome::Failed);
    EXPECT_NE(jammed.error.find("gestaut"), std::string::npos);

    std::string error;
    // Opening an unknown device fails and names the device in the message.
    EXPECT_FALSE(ScanDevice::Open("test:99", &error));
    EXPECT_EQ(error, "Der Scanner \"test:99\" wurde nicht gefunden.");
}

// Small 64-byte reads with a delay after each keep the scan slow enough to cancel. Waiting for the
// first progress signal ensures the worker is already reading when Cancel is called. finished must
// then arrive exactly once, with 0 and true, and the job must report itself stopped.
TEST(Sane, CancelStopsTheWorkerAndDeliversNoPicture)
{
    std::string error;
    auto d = ScanDevice::Open("test:0", &error);
    ASSERT_TRUE(d) << error;
    // Slow: small reads with a pause after each.
    for (const Setting& s : std::vector<Setting>{{"read-limit", "yes"},
                                                 {"read-limit-size", "64"},
                                                 {"read-delay", "yes"},
                                                 {"read-delay-duration", "5000"}})
        ASSERT_TRUE(d->SetOption(s.option, s.value, &error)) << error;
    // The job takes ownership of the opened device, hence the move.
    ScanJob job(std::move(d));
    QSignalSpy progress(&job, &ScanJob::progress);
    QSignalSpy finished(&job, &ScanJob::finished);
    job.Start();
    ASSERT_TRUE(waitFor([&] { return progress.count() > 0; }));
    EXPECT_TRUE(job.Running());
    job.Cancel();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }, 10000));
    const QList<QVariant> args = finished.takeFirst();
    EXPECT_EQ(args[0].toInt(), 0);
    EXPECT_TRUE(args[1].toBool());
    EXPECT_FALSE(job.Running());
}

TEST(Sane, FramesBecomePicturesOfTheirDepth)
{
    // Builds one raw frame. lines is the byte count divided by bytes per line, rounded down: the
    // grey case has 8 bytes at 4 per line, so 2 lines. Its fourth byte per line (9) is padding
    // beyond the 3 pixels and must be ignored.
    auto frame = [](int format, int depth, int bpl, int ppl, std::vector<std::uint8_t> data) {
        SaneFrame f;
        f.format = format;
        f.depth = depth;
        f.bytesPerLine = bpl;
        f.pixelsPerLine = ppl;
        f.lines = static_cast<int>(data.size()) / bpl;
        f.data = std::move(data);
        return f;
    };
    // Both samples are copied in native byte order. The picture keeps only the high byte, so the
    // expected greys are 0xAB and 0x01.
    const std::uint16_t hi = 0xAB12, lo = 0x0180;
    std::vector<std::uint8_t> wide(4);
    std::memcpy(wide.data(), &hi, 2);
    std::memcpy(wide.data() + 2, &lo, 2);
    struct Case {
        const char* what;
        std::vector<SaneFrame> frames;
        int bits, width, height;
        std::vector<std::array<int, 3>> firstRow; // expected colours of row 0
    };
    // Line art 0b10100000 reads bits 1, 0, 1 as black, white, black. Colour line art uses three
    // bits per pixel: 100 gives red (255,0,0) and 011 gives (0,255,255). Three single-channel
    // frames, arriving as blue, red and green, must be placed by their format, so pixel 0 becomes
    // (1,4,7).
    const Case cases[] = {
        {"grey", {frame(SANE_FRAME_GRAY, 8, 4, 3, {0, 128, 255, 9, 1, 2, 3, 9})}, 8, 3, 2,
         {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}}},
        {"line art: a set bit is black", {frame(SANE_FRAME_GRAY, 1, 1, 3, {0b10100000})}, 1, 3, 1,
         {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}}},
        {"grey 16 bits keeps the high byte", {frame(SANE_FRAME_GRAY, 16, 4, 2, wide)}, 8, 2, 1,
         {{0xAB, 0xAB, 0xAB}, {0x01, 0x01, 0x01}}},
        {"colour", {frame(SANE_FRAME_RGB, 8, 6, 2, {255, 0, 0, 10, 20, 30})}, 24, 2, 1,
         {{255, 0, 0}, {10, 20, 30}}},
        {"colour line art", {frame(SANE_FRAME_RGB, 1, 1, 2, {0b10001100})}, 24, 2, 1,
         {{255, 0, 0}, {0, 255, 255}}},
        {"three frames in any order",
         {frame(SANE_FRAME_BLUE, 8, 2, 2, {7, 8}), frame(SANE_FRAME_RED, 8, 2, 2, {1, 2}),
          frame(SANE_FRAME_GREEN, 8, 2, 2, {4, 5})},
         24, 2, 1, {{1, 4, 7}, {2, 5, 8}}},
    };
    for (const Case& c : cases) {
        std::string error;
        const TDib pic = PictureFromFrames(c.frames, &error);
        ASSERT_NE(pic.Bits, nullptr) << c.what << ": " << error;
        EXPECT_EQ(DibBitCount(pic), c.bits) << c.what;
        EXPECT_EQ(DibWidth(pic), c.width) << c.what;
        EXPECT_EQ(DibHeight(pic), c.height) << c.what;
        for (int x = 0; x < c.width; ++x) {
            int rgb[3];
            rgbAt(pic, x, 0, rgb);
            EXPECT_EQ((std::array<int, 3>{rgb[0], rgb[1], rgb[2]}), c.firstRow[static_cast<std::size_t>(x)])
                << c.what << " x=" << x;
        }
    }
    // Each input must give null bits and a non-empty error: no frames, zero lines, and 8-bit RGB
    // lines of 4 bytes for 3 pixels, which need 9. Also rejected are a repeated red frame with
    // green absent, and colour frames whose widths differ.
    const struct {
        const char* what;
        std::vector<SaneFrame> frames;
    } bad[] = {
        {"nothing", {}},
        {"no lines", {frame(SANE_FRAME_GRAY, 8, 4, 3, {})}},
        {"lines shorter than their pixels", {frame(SANE_FRAME_RGB, 8, 4, 3, {1, 2, 3, 4})}},
        {"two red frames", {frame(SANE_FRAME_RED, 8, 1, 1, {1}), frame(SANE_FRAME_RED, 8, 1, 1, {1}),
                            frame(SANE_FRAME_BLUE, 8, 1, 1, {1})}},
        {"frames of different width", {frame(SANE_FRAME_RED, 8, 2, 2, {1, 1}), frame(SANE_FRAME_GREEN, 8, 1, 1, {1}),
                                       frame(SANE_FRAME_BLUE, 8, 2, 2, {1, 1})}},
    };
    for (const auto& b : bad) {
        std::string error;
        EXPECT_EQ(PictureFromFrames(b.frames, &error).Bits, nullptr) << b.what;
        EXPECT_FALSE(error.empty()) << b.what;
    }
}

TEST(ScanTab, ChosenDeviceScansIntoTheCurrentPicture)
{
    // Forgets any remembered device, so the setup button must ask for one.
    QSettings().remove("scanner");
    IntakeWizard w;
    w.window->PageControl2()->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(w.find<ImageButton>("TSetupBtn")->toolTip(),
              QString::fromUtf8("Klicken Sie hier, um das Gerät zu wählen, von dem das Bild geholt werden soll"));
    EXPECT_EQ(w.find<ImageButton>("ScanBtn")->toolTip(),
              "Klicken Sie hier, um das Benutzerinterface des Gerätes zu starten");

    // Choose the second device.
    WhenModal([](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->comboBoxItems().size(), 2);
        // Picks the second listed device, which must end up stored as scanner/device "test:1".
        input->setTextValue(input->comboBoxItems().value(1));
        input->accept();
    });
    QTest::mouseClick(w.find<ImageButton>("TSetupBtn"), Qt::LeftButton, {}, QPoint(5, 5));
    // The list comes from a worker thread; the dialog follows it.
    ASSERT_TRUE(waitFor([] { return QSettings().value("scanner/device").toString() == "test:1"; }));
    EXPECT_TRUE(w.text("ScanDeviceLabel").contains("test:1"));

    // Scan in colour at 25 DPI.
    bool dialogSeen = false;
    // Handles the next modal dialog, the scan form. It sets colour mode, 25 DPI and a right edge
    // of 60, then starts the scan from inside the dialog.
    WhenModal([&](QWidget* dialog) {
        dialogSeen = true;
        auto* form = qobject_cast<TScanForm*>(dialog);
        ASSERT_NE(form, nullptr);
        auto* mode = form->findChild<QComboBox*>("ModeBox");
        auto* resolution = form->findChild<QSpinBox*>("ResolutionEd");
        ASSERT_TRUE(mode && resolution);
        mode->setCurrentIndex(mode->findData("Color"));
        resolution->setValue(25);
        form->findChild<QDoubleSpinBox*>("AreaRight")->setValue(60);
        ClickButton(form, "ScanStartBtn");
    });
    // Taken before the scan, so the later comparison shows the scan added no favourite.
    const std::vector<std::string> favourites = w.window->Favourites().Entries();
    QTest::mouseClick(w.find<ImageButton>("ScanBtn"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialogSeen);
    // The picture arrives by a queued signal, after the dialog has closed.
    ASSERT_TRUE(waitFor([&] { return !w.text("Breit").contains("Pixels"); })) << w.text("Breit").toStdString();
    // scanimage's -x is the width of the area, from its left edge at 0.
    const RgbImage ref = scanimageOf("test:1", {{"mode", "Color"}, {"resolution", "25"}, {"x", "60"}});
    // scanimage may be absent, in which case only the window's own layout width is checked.
    if (ref.valid()) {
        EXPECT_EQ(w.text("Breit"), QString::number(ref.width));
        EXPECT_EQ(w.text("Hoch"), QString::number(ref.height));
    }
    EXPECT_EQ(w.text("Breit"), QString::number(w.window->Layout().ImgW()));
    EXPECT_EQ(w.text("Tief"), "16777216");
    EXPECT_EQ(w.window->Layout().BreitEd.Value(), 1.0);
    EXPECT_EQ(w.window->Favourites().Entries(), favourites); // a scan is no favourite
    EXPECT_EQ(w.window->Progress(), 0);
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST(ScanTab, CancelledFailedAndMissingScansChangeNothing)
{
    QSettings().remove("scanner");
    IntakeWizard w;
    // The pointer to the current picture's bits; each failed scan must leave the very same buffer
    // in place and the width text at "2000 Pixels".
    const TDib before = w.window->Layout().Picture;
    auto unchanged = [&] {
        EXPECT_EQ(w.window->Layout().Picture.Bits, before.Bits);
        EXPECT_EQ(w.text("Breit"), "2000 Pixels");
    };

    // Cancelled while scanning: a large, slow scan stopped at once.
    WhenModal([](QWidget* dialog) {
        auto* form = qobject_cast<TScanForm*>(dialog);
        ASSERT_NE(form, nullptr);
        std::string error;
        // Small, delayed reads keep the scan running long enough for the cancel click right after
        // the start click to interrupt it.
        for (const Setting& s : std::vector<Setting>{{"read-limit", "yes"}, {"read-limit-size", "64"},
                                                     {"read-delay", "yes"}})
            ASSERT_TRUE(form->Device().SetOption(s.option, s.value, &error)) << error;
        ClickButton(form, "ScanStartBtn");
        ClickButton(form, "CancelBtn");
    });
    w.window->ScanButtonClick();
    // The message is shown after the dialog closes, so the test polls for it rather than checking
    // at once.
    ASSERT_TRUE(waitFor([&] { return !w.messages.shown.empty(); }));
    EXPECT_EQ(w.messages.shown[0].text, "Der Scanvorgang wurde abgebrochen.");
    unchanged();

    // A device that reports itself busy.
    w.messages.shown.clear();
    WhenModal([](QWidget* dialog) {
        auto* form = qobject_cast<TScanForm*>(dialog);
        ASSERT_NE(form, nullptr);
        std::string error;
        ASSERT_TRUE(form->Device().SetOption("read-return-value", "SANE_STATUS_DEVICE_BUSY", &error)) << error;
        ClickButton(form, "ScanStartBtn");
    });
    w.window->ScanButtonClick();
    ASSERT_TRUE(waitFor([&] { return !w.messages.shown.empty(); }));
    EXPECT_EQ(w.messages.shown[0].text, "Der Scanner ist belegt. Bitte versuchen Sie es später noch einmal.");
    EXPECT_EQ(w.messages.shown[0].caption, "Fehler");
    unchanged();

    // Closing the dialog without scanning says nothing.
    w.messages.shown.clear();
    bool closed = false;
    // ClickButton's result tells whether the cancel button was found and clicked; waiting on it
    // ensures the dialog was really handled before checking for silence.
    WhenModal([&](QWidget* dialog) { closed = ClickButton(dialog, "CancelBtn"); });
    w.window->ScanButtonClick();
    ASSERT_TRUE(waitFor([&] { return closed; }));
    QApplication::processEvents();
    EXPECT_TRUE(w.messages.shown.empty());

    // A remembered device that is gone: no dialog, a message.
    QSettings().setValue("scanner/device", "test:99");
    w.window->ScanButtonClick();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Der Scanner \"test:99\" wurde nicht gefunden.");
    unchanged();
    QSettings().remove("scanner");

    // An unknown picture number changes nothing either.
    w.window->WMUser2(987654);
    unchanged();
}

TEST(ScanTab, WindowKeepsWorkingWhileScannersAreSought)
{
    QSettings().remove("scanner");
    IntakeWizard w;
    QTabWidget* tabs = w.window->PageControl2();
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    // A search that lasts until the test lets it go; then it asks SANE.
    std::promise<void> letGo;
    const std::shared_future<void> go = letGo.get_future().share();
    std::atomic<bool> searching{false};
    w.window->ListScanners = [go, &searching](std::string* error) {
        searching = true;
        if (go.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            *error = "never let go";
            return std::vector<ScanDeviceInfo>{};
        }
        return ListScanDevices(error);
    };
    QTest::mouseClick(w.find<ImageButton>("TSetupBtn"), Qt::LeftButton, {}, QPoint(5, 5));
    // Once the search is known to be running, the window must show the searching status and busy
    // cursor.
    ASSERT_TRUE(waitFor([&] { return searching.load(); }, 5000));
    EXPECT_TRUE(w.window->SearchingScanners());
    EXPECT_EQ(w.window->StatusText(), "Suche Scanner...");
    EXPECT_EQ(w.window->cursor().shape(), Qt::BusyCursor);

    // Meanwhile the window handles events: a timer fires, a click switches the tab.
    bool fired = false;
    // A timer firing and a tab click succeeding prove the event loop is not blocked by the search.
    QTimer::singleShot(20, w.window.get(), [&] { fired = true; });
    EXPECT_TRUE(waitFor([&] { return fired; }, 5000));
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
    EXPECT_EQ(tabs->currentIndex(), 4);
    // The scan buttons wait for the search instead of starting another.
    w.window->SelectButtonClick();
    w.window->ScanButtonClick();
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_TRUE(w.window->SearchingScanners());

    // Let go: SANE's devices are offered; cursor and status are back.
    QStringList offered;
    // The dialog handler is installed before the search is released, so it is ready when the
    // device list opens the dialog.
    WhenModal([&](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(input, nullptr);
        offered = input->comboBoxItems();
        input->setTextValue(offered.value(0));
        input->accept();
    });
    letGo.set_value();
    // Choosing the first offered device stores test:0; afterwards the status text and cursor must
    // be restored.
    ASSERT_TRUE(waitFor([] { return QSettings().value("scanner/device").toString() == "test:0"; }));
    EXPECT_EQ(offered.size(), 2);
    EXPECT_FALSE(w.window->SearchingScanners());
    EXPECT_EQ(w.window->StatusText(), "Bereit");
    EXPECT_NE(w.window->cursor().shape(), Qt::BusyCursor);
    EXPECT_TRUE(w.messages.shown.empty());
    QSettings().remove("scanner");
}

TEST(ScanTab, SearchThatFindsNothingOrFailsSaysSo)
{
    QSettings().remove("scanner");
    // An empty error with no devices means nothing was found and gets the "Scannen" caption. A
    // non-empty error is shown verbatim under "Fehler".
    const struct {
        const char* what;
        std::string error;
        std::string text, caption;
    } cases[] = {
        {"no scanner", "",
         "Es wurde kein Scanner gefunden. Bitte schließen Sie einen Scanner an und schalten Sie ihn ein.", "Scannen"},
        {"SANE fails", "Die Scanner-Schnittstelle SANE lässt sich nicht starten (Out of memory).",
         "Die Scanner-Schnittstelle SANE lässt sich nicht starten (Out of memory).", "Fehler"},
    };
    for (const auto& c : cases) {
        IntakeWizard w;
        w.window->ListScanners = [error = c.error](std::string* out) {
            *out = error;
            return std::vector<ScanDeviceInfo>{};
        };
        // Runs the same case through both buttons by calling each member function through a
        // pointer. Each click must produce exactly one message and leave the window idle.
        for (const auto click : {&TMainForm::SelectButtonClick, &TMainForm::ScanButtonClick}) {
            w.messages.shown.clear();
            (w.window.get()->*click)();
            ASSERT_TRUE(waitFor([&] { return !w.messages.shown.empty(); })) << c.what;
            ASSERT_EQ(w.messages.shown.size(), 1u) << c.what;
            EXPECT_EQ(w.messages.shown[0].text, c.text) << c.what;
            EXPECT_EQ(w.messages.shown[0].caption, c.caption) << c.what;
            EXPECT_FALSE(w.window->SearchingScanners()) << c.what;
            EXPECT_EQ(w.window->StatusText(), "Bereit") << c.what;
        }
    }
}

// The operations beside netpbm, ImageMagick and libvips where their formulas
// are the same as ours: pictures go out as PPM, the tool works on them, and
// its result must equal ours sample for sample.
#include "operations/color_adjustments.h"
#include "operations/filters.h"

#include "support/files.h"
#include "support/picture_copies.h"
#include "support/pictures.h"
#include "support/pnm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Runs `before` IN `middle` OUT `after` on the picture; returns the tool's picture.
RgbImage RunTool(const TempDir& dir, const TDib& input, const std::string& before, const std::string& middle,
                 const std::string& after = {})
{
    const std::string in = dir / "in.ppm", out = dir / "out.ppm";
    WritePnm(in, ToRgb(input));
    const std::string cmd = before + " " + Q(in) + " " + middle + " " + Q(out) + " " + after;
    EXPECT_EQ(Shell(cmd), 0) << cmd;
    return ReadPnm(out);
}

// Values 0 … `top` in every channel, every pixel different-looking.
TDib Samples(int w, int h, int top, std::uint32_t seed)
{
    Noise n(seed);
    return MakePicture(w, h, 24, [&](int, int) {
        return RGB(static_cast<int>(n.next() % (top + 1)), static_cast<int>(n.next() % (top + 1)),
                   static_cast<int>(n.next() % (top + 1)));
    });
}

void ExpectSame(const RgbImage& ours, const RgbImage& theirs, const std::string& what)
{
    ASSERT_TRUE(theirs.valid()) << what;
    ASSERT_EQ(theirs.width, ours.width) << what;
    ASSERT_EQ(theirs.height, ours.height) << what;
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(ours.at(x, y)[c], theirs.at(x, y)[c]) << what << " at " << x << "," << y << " channel " << c;
}

} // namespace

TEST(AgainstTools, InvertEqualsPnminvert)
{
    REQUIRE_TOOL("pnminvert");
    TempDir dir;
    const TDib pic = Samples(37, 23, 255, 1);
    TDib ours = DeepCopy(pic);
    ASSERT_EQ(DibInvert(ours), OpStatus::Done);
    ExpectSame(ToRgb(ours), RunTool(dir, pic, "pnminvert", ">"), "pnminvert");
}

// ImageMagick (16 bits per sample, c * 257) adds, subtracts and masks exactly
// as the brightness and posterize formulas do on 8 bits.
TEST(AgainstTools, BrightnessAndPosterizeEqualImageMagickEvaluate)
{
    REQUIRE_TOOL("convert");
    TempDir dir;
    const TDib pic = Samples(41, 19, 255, 2);
    struct Case {
        const char* what;
        std::function<OpStatus(TDib&)> op;
        std::string args;
    };
    const std::vector<Case> cases = {
        {"Helligkeit(50)", [](TDib& d) { return Helligkeit(d, 50); }, "-evaluate Add 12850"},
        {"Helligkeit(-127)", [](TDib& d) { return Helligkeit(d, -127); }, "-evaluate Subtract 32639"},
        {"DibPoster(4)", [](TDib& d) { return DibPoster(d, 4); }, "-evaluate And 61680"},
        {"DibPoster(7)", [](TDib& d) { return DibPoster(d, 7); }, "-evaluate And 32896"},
    };
    for (const Case& c : cases) {
        TDib ours = DeepCopy(pic);
        ASSERT_EQ(c.op(ours), OpStatus::Done) << c.what;
        ExpectSame(ToRgb(ours), RunTool(dir, pic, "convert", c.args), c.what);
    }
}

// Kernels with divisor 1 on values small enough that nothing clips give plain
// integer correlations, which libvips' integer conv and ImageMagick's
// Correlate compute the same way, with the same repeated edge pixels.
TEST(AgainstTools, ConvolutionsEqualVipsConvAndImageMagickCorrelate)
{
    REQUIRE_TOOL("vips");
    REQUIRE_TOOL("convert");
    TempDir dir;
    struct Case {
        const char* what;
        std::vector<std::vector<int>> rows; // as they lie in the picture
        int top;                            // largest sample value of the test picture
    };
    const std::vector<Case> cases = {
        {"5x5 box", std::vector<std::vector<int>>(5, std::vector<int>(5, 1)), 10},
        {"Ecken hervorheben", {{0, 0, 0, 0, 0}, {0, -1, -1, -1, 0}, {0, -1, 9, -1, 0}, {0, -1, -1, -1, 0}, {0, 0, 0, 0, 0}}, 255},
        {"Horizontale Ecken finden", {{0, 0, 0, 0, 0}, {0, -1, 0, 1, 0}, {0, -1, 0, 1, 0}, {0, -1, 0, 1, 0}, {0, 0, 0, 0, 0}}, 255},
        {"Vertikale Ecken finden", {{0, 0, 0, 0, 0}, {0, -1, -1, -1, 0}, {0, 0, 0, 0, 0}, {0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}}, 255},
        {"lopsided 5x5", {{0, 0, 0, 0, 3}, {0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}}, 40},
    };
    for (const Case& c : cases) {
        TFilterRecord f;
        std::string vipsMask = "5 5 1 0\n";
        std::string magickKernel = "5x5:";
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 5; ++col) {
                const int w = c.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)];
                f.SetWeight(col, r, w);
                vipsMask += std::to_string(w);
                vipsMask += col == 4 ? '\n' : ' ';
                magickKernel += r + col == 0 ? ' ' : ',';
                magickKernel += std::to_string(w);
            }
        WriteText(dir / "mask.mat", vipsMask);
        const TDib pic = Samples(29, 17, c.top, 3);
        TDib ours = DeepCopy(pic);
        ASSERT_EQ(DibFilter(ours, f), OpStatus::Done) << c.what;
        const RgbImage mine = ToRgb(ours);
        ExpectSame(mine, RunTool(dir, pic, "vips conv", "", Q(dir / "mask.mat") + " --precision integer"),
                   std::string(c.what) + " / vips conv");
        ExpectSame(mine, RunTool(dir, pic, "convert", "-morphology Correlate '" + magickKernel + "'"),
                   std::string(c.what) + " / ImageMagick Correlate");
    }
}

// The value dialogs of the "F&arben" menu in the shell: the mapping from
// their controls to catalogue calls, the answers scripts give in catalogue
// values, and the protocol: previews start from the unchanged picture,
// cancel restores it with no undo step, OK gives the catalogue's result as
// one undo step, and the values are remembered.
#include "editor_fixture.h"

#include "document/adjust_dialogs.h"
#include "operations/operation_catalogue.h"
#include "support/picture_copies.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// The catalogue's result of `texts` ("Helligkeit=-40", ...) on a copy of `picture`.
TDib CatalogueResult(const TDib& picture, const std::vector<std::string>& texts, const TDib* mask = nullptr)
{
    // Works on a deep copy, so the caller's picture stays as it is. The texts run in order on the
    // same copy, with the mask in the context. A text that fails to parse or run is reported as a
    // test failure, but the remaining texts still run.
    TDib out = DeepCopy(picture);
    OpContext context;
    context.mask = mask;
    for (const std::string& t : texts) {
        OpCall call;
        std::string error;
        EXPECT_TRUE(ParseOperation(t, call, error)) << t << ": " << error;
        EXPECT_EQ(RunOperation(call, out, context).status, OpStatus::Done) << t;
    }
    return out;
}

// Size, bit count and pixel bytes must agree. For palette pictures the red, green and blue of both
// the logical palette and the bitmap info colours must agree too; the other bytes of the entries
// are not compared.
bool SamePicture(const TDib& a, const TDib& b)
{
    if (DibWidth(a) != DibWidth(b) || DibHeight(a) != DibHeight(b) || DibBitCount(a) != DibBitCount(b) ||
        PixelBytes(a) != PixelBytes(b))
        return false;
    if (!a.HasPalette)
        return true;
    // The entry count is taken from `a` only; a differing bit count has already returned false
    // above.
    const int n = DibColors(a);
    for (int i = 0; i < n; ++i) {
        const auto& p = a.LogPal.palPalEntry[i];
        const auto& q = b.LogPal.palPalEntry[i];
        const RGBQUAD& s = a.Info->bmiColors[i];
        const RGBQUAD& t = b.Info->bmiColors[i];
        if (p.peRed != q.peRed || p.peGreen != q.peGreen || p.peBlue != q.peBlue || s.rgbRed != t.rgbRed ||
            s.rgbGreen != t.rgbGreen || s.rgbBlue != t.rgbBlue)
            return false;
    }
    return true;
}

// Every item of the dialogs, with values other than the defaults and the
// catalogue calls they stand for, as the dialogs' descriptions give them.
struct DialogCase {
    const char* item;
    DialogValues values;
    std::vector<std::string> calls;
};

const std::vector<DialogCase>& Cases()
{
    // Built once and shared by the tests below.
    static const std::vector<DialogCase> cases{
        {"HelligkeitundKontrast1", {-40, 150, 30}, {"Helligkeit=-40", "Kontrast=150", "Saettigung=30"}},
        {"GammaKorrektion1", {2.5}, {"Gamma=2.5"}},
        {"GlanzlichtMitteSchatten1", {200, 90, 30}, {"HighMidShadow=200,90,30"}},
        {"RotGrnBlau1", {-50, 20, 100}, {"RedGreenBlue=-50,20,100"}},
        {"Colorieren1", {10, 200}, {"Colorize=10,200"}},
        // The dialog asks for the bits kept; the operation clears 8 minus them.
        {"Tiefebeschrnken1", {3}, {"DibPoster=5"}},
        {"Solarisieren1", {77}, {"DibSolar=77"}},
    };
    return cases;
}

} // namespace

TEST(ValueDialogs, ControlsMapOntoTheCatalogueCalls)
{
    for (const DialogCase& c : Cases()) {
        SCOPED_TRACE(c.item);
        const ValueDialog* d = FindValueDialog(c.item);
        ASSERT_NE(d, nullptr);
        std::vector<OpCall> calls;
        std::string error;
        // One dialog can stand for several calls: the brightness dialog gives three, in the order
        // of its controls.
        ASSERT_TRUE(CallsOfValues(*d, c.values, calls, error)) << error;
        ASSERT_EQ(calls.size(), c.calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            OpCall expected;
            ASSERT_TRUE(ParseOperation(c.calls[i], expected, error));
            EXPECT_EQ(calls[i].op, expected.op);
            ASSERT_EQ(calls[i].args.values.size(), expected.args.values.size());
            for (std::size_t k = 0; k < expected.args.values.size(); ++k) {
                // The integer part is compared exactly and the real part with gtest's tolerance of
                // a few units in the last place, so a gamma of 2.5 matches however it was
                // computed.
                EXPECT_EQ(calls[i].args.values[k].number, expected.args.values[k].number) << c.calls[i];
                EXPECT_DOUBLE_EQ(calls[i].args.values[k].real, expected.args.values[k].real) << c.calls[i];
            }
        }
    }
}

TEST(ValueDialogs, DefaultsAndRangesAsTheDialogsShowThem)
{
    struct Expect {
        const char* item;
        const char* form;
        DialogValues defaults, low, high;
    };
    const std::vector<Expect> table{
        {"HelligkeitundKontrast1", "THKForm", {0, 100, 0}, {-127, 0, -100}, {127, 200, 100}},
        {"GammaKorrektion1", "TGammaForm", {1.8}, {0.1}, {8.9}},
        {"GlanzlichtMitteSchatten1", "TLightForm", {255, 128, 0}, {0, 0, 0}, {255, 255, 255}},
        {"RotGrnBlau1", "TRGBForm", {0, 0, 0}, {-100, -100, -100}, {100, 100, 100}},
        {"Colorieren1", "TColizeForm", {128, 128}, {0, 0}, {255, 255}},
        {"Tiefebeschrnken1", "TPosterFaktor", {4}, {1}, {7}},
        {"Solarisieren1", "TSolarfaktor", {128}, {1}, {255}},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.item);
        const ValueDialog* d = FindValueDialog(e.item);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->form, e.form);
        EXPECT_EQ(DefaultValues(*d), e.defaults);
        // Values beyond the ends are taken as the ends.
        DialogValues below = e.low, above = e.high;
        // Moving each end 1000 beyond its limit puts it far outside the range: the gamma's 0.1
        // becomes -999.9 and must clamp back to 0.1.
        for (double& v : below)
            v -= 1000;
        for (double& v : above)
            v += 1000;
        EXPECT_EQ(ClampedValues(*d, below), e.low);
        EXPECT_EQ(ClampedValues(*d, above), e.high);
    }
}

TEST(ValueDialogs, ScriptValuesAreTheCatalogueParameters)
{
    const ValueDialog& hk = *FindValueDialog("HelligkeitundKontrast1");
    const ValueDialog& poster = *FindValueDialog("Tiefebeschrnken1");
    const ValueDialog& gamma = *FindValueDialog("GammaKorrektion1");
    DialogValues v;
    std::string error;
    // With no operation named, the parameters are those of all three operations in the dialog's
    // order.
    ASSERT_TRUE(ValuesOfParams(hk, {}, "-40,150,30", v, error)) << error;
    EXPECT_EQ(v, (DialogValues{-40, 150, 30}));
    // One operation's values; the others stay at their defaults.
    ASSERT_TRUE(ValuesOfParams(hk, "Kontrast", "150", v, error)) << error;
    EXPECT_EQ(v, (DialogValues{0, 150, 0}));
    // The script gives the bits cleared and the dialog holds the bits kept: 8 - 5 = 3.
    ASSERT_TRUE(ValuesOfParams(poster, {}, "5", v, error)) << error;
    EXPECT_EQ(v, (DialogValues{3}));
    ASSERT_TRUE(ValuesOfParams(gamma, "Gamma", "0.7", v, error)) << error;
    EXPECT_EQ(v, (DialogValues{0.7}));

    struct Bad {
        const ValueDialog* d;
        const char* op;
        const char* params;
    };
    // Each entry must fail: too few and too many values, a brightness of -200 below -127, an
    // operation the dialog does not have, posterising 8 or 0 (0 or 8 bits kept, outside 1 to 7), a
    // gamma above 8.9, and a value that is no number.
    for (const Bad& b : std::vector<Bad>{{&hk, "", "-40,150"},
                                         {&hk, "", "-40,150,30,1"},
                                         {&hk, "", "-200,100,0"},
                                         {&hk, "Gamma", "2"},
                                         {&poster, "", "8"},
                                         {&poster, "", "0"},
                                         {&gamma, "", "9.5"},
                                         {&gamma, "", "x"}}) {
        // Cleared so that an error left from an earlier case cannot satisfy the check that one was
        // given.
        error.clear();
        EXPECT_FALSE(ValuesOfParams(*b.d, b.op, b.params, v, error)) << b.params;
        EXPECT_FALSE(error.empty()) << b.params;
    }
}

TEST(ValueDialogs, OkGivesTheCatalogueResultAsOneUndoStepAndUndoRestores)
{
    for (const DialogCase& c : Cases()) {
        SCOPED_TRACE(c.item);
        const TDib original = NoisePicture(23, 17, 5);
        EditorFixture e(DeepCopy(original));
        const int steps = e.frame.UndoCount();
        // A preview of other values first: OK starts again from the original.
        e.window.valueAnswers.push_back({{DefaultValues(*FindValueDialog(c.item))}, c.values});
        ASSERT_EQ(e.shell.MenuItemClick(c.item), MenuResult::Done);
        // The result equals one application of the OK values to the original, not the defaults
        // followed by the values.
        EXPECT_TRUE(SamePicture(e.frame.Dib, CatalogueResult(original, c.calls)));
        EXPECT_EQ(e.frame.UndoCount(), steps + 1);
        EXPECT_TRUE(e.shell.Menus().Enabled("Rckgngig1"));
        e.shell.Rckgngig1Click();
        EXPECT_TRUE(SamePicture(e.frame.Dib, original));
    }
}

TEST(ValueDialogs, CancelAfterPreviewRestoresThePictureWithoutUndoStep)
{
    // A 24-bit picture, and an 8-bit one whose palette the operations rewrite.
    std::vector<TDib> pictures;
    pictures.push_back(NoisePicture(9, 7, 11));
    // Pixel values x * 7 + y * 30 reach at most 8 * 7 + 6 * 30 = 236, so every value fits an 8-bit
    // palette index.
    pictures.push_back(MakePicture(9, 7, 8, [](int x, int y) { return static_cast<std::uint32_t>(x * 7 + y * 30); }));
    for (const TDib& original : pictures) {
        for (const DialogCase& c : Cases()) {
            const ValueDialog& d = *FindValueDialog(c.item);
            // Only adjustment dialogs are previewed in this test; the others are skipped.
            if (d.kind != DialogKind::Adjustment)
                continue;
            SCOPED_TRACE(std::string(c.item) + " at " + std::to_string(DibBitCount(original)) + " bits");
            EditorFixture e(DeepCopy(original));
            // At each preview the fixture is given a copy of the frame's picture as it stands
            // then, and keeps it in previewPictures.
            e.window.previewShows = [&e] { return DeepCopy(e.frame.Dib); };
            // Two previews with the same values, then no final answer, which is a cancel.
            e.window.valueAnswers.push_back({{c.values, c.values}, std::nullopt});
            ASSERT_EQ(e.shell.MenuItemClick(c.item), MenuResult::Done);
            // Each preview shows the values applied once, to the unchanged picture.
            ASSERT_EQ(e.window.previewPictures.size(), 2u);
            const TDib expected = CatalogueResult(original, c.calls);
            EXPECT_TRUE(SamePicture(e.window.previewPictures[0], expected));
            EXPECT_TRUE(SamePicture(e.window.previewPictures[1], expected));
            // Shows the operation really changes this picture, so the checks that the frame is
            // unchanged prove a restore and are not empty.
            EXPECT_FALSE(SamePicture(e.window.previewPictures[0], original));
            EXPECT_TRUE(SamePicture(e.frame.Dib, original));
            EXPECT_EQ(e.frame.UndoCount(), 0);
        }
    }
}

TEST(ValueDialogs, OneValueDialogsCancelledChangeNothing)
{
    for (const char* item : {"Tiefebeschrnken1", "Solarisieren1"}) {
        const TDib original = NoisePicture(6, 5, 3);
        EditorFixture e(DeepCopy(original));
        // With no answer queued the fixture counts the dialog as unanswered, and the dialog ends
        // as cancelled.
        ASSERT_EQ(e.shell.MenuItemClick(item), MenuResult::Done); // no answer: cancelled
        EXPECT_EQ(e.window.dialogsUnanswered, 1);
        EXPECT_TRUE(SamePicture(e.frame.Dib, original)) << item;
        EXPECT_EQ(e.frame.UndoCount(), 0) << item;
    }
}

TEST(ValueDialogs, ValuesAreRememberedAtOkNotAtCancel)
{
    EditorFixture e(NoisePicture(6, 5, 3));
    e.window.valueAnswers.push_back({{}, DialogValues{-40, 150, 30}});
    e.window.valueAnswers.push_back({{}, std::nullopt});
    e.window.valueAnswers.push_back({{}, std::nullopt});
    e.shell.MenuItemClick("HelligkeitundKontrast1");
    // valueStarts records the values each opening starts from. The first opening shows the
    // defaults, and the OK values are the start of the next opening.
    EXPECT_EQ(e.window.valueStarts.at(0), (DialogValues{0, 100, 0}));
    e.shell.MenuItemClick("HelligkeitundKontrast1");
    EXPECT_EQ(e.window.valueStarts.at(1), (DialogValues{-40, 150, 30}));
    e.shell.MenuItemClick("HelligkeitundKontrast1");
    // The cancel at the second opening did not replace the remembered values.
    EXPECT_EQ(e.window.valueStarts.at(2), (DialogValues{-40, 150, 30}));
    // The gamma keeps its tenths.
    e.window.valueAnswers.push_back({{}, DialogValues{0.7}});
    e.window.valueAnswers.push_back({{}, std::nullopt});
    e.shell.MenuItemClick("GammaKorrektion1");
    e.shell.MenuItemClick("GammaKorrektion1");
    // Index 4 is the fifth opening overall, the second of the gamma dialog; 0.7 comes back as
    // given and is not rounded to a whole number.
    EXPECT_EQ(e.window.valueStarts.at(4), (DialogValues{0.7}));
    // A stored value out of range gives the default.
    e.settings.Write(SettingsKey("TSolarfaktor", "SolarEdit"), "900");
    e.shell.MenuItemClick("Solarisieren1");
    EXPECT_EQ(e.window.valueStarts.at(5), (DialogValues{128}));
}

TEST(ValueDialogs, ASelectionLimitsA24BitPicture)
{
    const TDib original = NoisePicture(10, 8, 9);
    // The selection covers x 3 to 6 and y 2 to 4.
    const TDib mask = MakeMask(10, 8, [](int x, int y) { return x >= 3 && x < 7 && y >= 2 && y < 5; });
    EditorFixture e(DeepCopy(original));
    e.frame.SelDib = DeepCopy(mask);
    e.frame.HasSelection = true;
    e.window.valueAnswers.push_back({{}, DialogValues{-50, 20, 100}});
    e.shell.MenuItemClick("RotGrnBlau1");
    EXPECT_TRUE(SamePicture(e.frame.Dib, CatalogueResult(original, {"RedGreenBlue=-50,20,100"}, &mask)));
    // Without the mask the result differs, so the selection really limited the change.
    EXPECT_FALSE(SamePicture(e.frame.Dib, CatalogueResult(original, {"RedGreenBlue=-50,20,100"})));
}

TEST(ValueDialogs, NotOfferedForOneBitPictures)
{
    // Each column alternates between the two palette indexes.
    EditorFixture e(MakePicture(8, 8, 1, [](int x, int) { return static_cast<std::uint32_t>(x & 1); }));
    for (const DialogCase& c : Cases())
        EXPECT_EQ(e.shell.MenuItemClick(c.item), MenuResult::Disabled) << c.item;
    // No dialog was opened for any of the disabled items.
    EXPECT_TRUE(e.window.valueStarts.empty());
}

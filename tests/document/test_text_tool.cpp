// The text tool: lines aligned within the widest, the text as a floating
// selection in the foreground colour that follows the mouse, an empty text
// that changes nothing, the dialog's stored choices and its colour button.
// The font is one the project installs (Liberation, fonts-liberation2).
#include "shape_fixture.h"

#include "document/text_choice.h"
#include "document/tools/text_tool.h"
#include "raster/device/font_engine.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

constexpr std::uint32_t kRed = RGB(255, 0, 0);

TextChoice Text(std::vector<std::string> lines, TextAlign align = TextAlign::Left)
{
    TextChoice c;
    c.font = {"Liberation Sans", 24, false, false};
    c.lines = std::move(lines);
    c.align = align;
    return c;
}

// The mask's pixels in the box (x, y, w, h) as text.
std::vector<std::string> Part(const TDib& mask, int x0, int y0, int w, int h)
{
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
        std::string s;
        for (int x = x0; x < x0 + w; ++x)
            s += getpixel(mask, x, y) ? '#' : '.';
        rows.push_back(s);
    }
    return rows;
}

} // namespace

TEST(TextMask, LinesAlignWithinTheWidestLine)
{
    const TextMask wide = RenderTextMask(Text({"Breite Zeile"}));
    const TextMask narrow = RenderTextMask(Text({"ab"}));
    ASSERT_NE(wide.mask.Bits, nullptr);
    ASSERT_NE(narrow.mask.Bits, nullptr);
    const int W = DibWidth(wide.mask), w = DibWidth(narrow.mask);
    const int h1 = DibHeight(wide.mask), h2 = DibHeight(narrow.mask);
    ASSERT_GT(W, w);
    // The glyphs are set where their coverage is at least one half.
    EXPECT_NE(Part(narrow.mask, 0, 0, w, h2), Part(RenderTextMask(Text({""})).mask, 0, 0, 0, 0));

    struct Case {
        TextAlign align;
        int x; // where the narrow line starts
    };
    for (const Case& c : {Case{TextAlign::Left, 0}, Case{TextAlign::Center, (W - w) / 2}, Case{TextAlign::Right, W - w}}) {
        const TextMask both = RenderTextMask(Text({"Breite Zeile", "ab"}, c.align));
        ASSERT_EQ(DibWidth(both.mask), W);
        ASSERT_EQ(DibHeight(both.mask), h1 + h2);
        EXPECT_EQ(Part(both.mask, 0, 0, W, h1), Part(wide.mask, 0, 0, W, h1));
        EXPECT_EQ(Part(both.mask, c.x, h1, w, h2), Part(narrow.mask, 0, 0, w, h2)) << static_cast<int>(c.align);
        // Nothing else in the narrow line's rows.
        int outside = 0;
        for (int y = h1; y < h1 + h2; ++y)
            for (int x = 0; x < W; ++x)
                outside += (x < c.x || x >= c.x + w) && getpixel(both.mask, x, y);
        EXPECT_EQ(outside, 0);
    }
}

TEST(TextMask, NoLinesOrOnlyEmptyOnesAreEmpty)
{
    EXPECT_TRUE(RenderTextMask(Text({})).empty);
    EXPECT_TRUE(RenderTextMask(Text({"", ""})).empty);
    EXPECT_FALSE(RenderTextMask(Text({"", "x"})).empty);
}

TEST(TextTool, OkMakesTheTextAFloatingSelectionThatFollowsTheMouseUntilTheNextClick)
{
    EditorFixture e(WhitePage(120, 80));
    e.useTool(ToolButton::SelectBtn);
    DragTo(e, {2, 2}, {10, 10});
    ASSERT_TRUE(e.frame.HasSelection);
    e.useTool(ToolButton::TxtBtn);
    e.frame.setcol1(static_cast<int>(kRed));
    const TextChoice text = Text({"Hallo", "Welt"}, TextAlign::Right);
    e.window.texts.push_back(text);
    const int undoBefore = e.frame.UndoCount();
    e.press(50, 50);
    EXPECT_EQ(e.frame.UndoCount(), undoBefore + 1);
    EXPECT_EQ(e.frame.DragMode, kDragPlace);
    EXPECT_FALSE(e.frame.HasSelection); // the old selection is gone

    const TDib mask = RenderTextMask(text).mask;
    const int w = DibWidth(mask), h = DibHeight(mask);
    e.move(30, 20);
    e.move(40, 25);
    e.press(40, 25);
    EXPECT_EQ(e.frame.DragMode, kDragNone);
    EXPECT_TRUE(e.frame.Floating);
    // The text's pixels in red with their corner at the pointer, the rest white.
    std::vector<std::string> want(80, std::string(120, '.'));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (getpixel(mask, x, y))
                want[static_cast<std::size_t>(25 + y)][static_cast<std::size_t>(40 + x)] = '#';
    EXPECT_EQ(Where(e.frame.Dib, kRed), want);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            EXPECT_TRUE(e.frame.IsSelected({x, y}) == (want[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#'))
                << x << "," << y;
}

TEST(TextTool, AnEmptyTextOrCancelChangesNothing)
{
    for (const std::optional<TextChoice>& answer :
         {std::optional<TextChoice>(Text({})), std::optional<TextChoice>(Text({"", ""})), std::optional<TextChoice>()}) {
        EditorFixture e(WhitePage(40, 30));
        e.useTool(ToolButton::SelectBtn);
        DragTo(e, {2, 2}, {10, 10});
        const int undo = e.frame.UndoCount();
        e.useTool(ToolButton::TxtBtn);
        e.window.texts.push_back(answer);
        e.press(5, 5);
        EXPECT_EQ(e.frame.UndoCount(), undo);
        EXPECT_TRUE(e.frame.HasSelection);
        EXPECT_EQ(e.frame.SelMaxX, 9);
        EXPECT_EQ(e.frame.DragMode, kDragNone);
        EXPECT_FALSE(e.frame.Floating);
    }
}

TEST(TextDialog, TheChoicesAreStoredAndTheNextRunStartsWithThem)
{
    EditorFixture e(WhitePage(40, 30));
    e.useTool(ToolButton::TxtBtn);
    e.window.texts.push_back(std::nullopt);
    e.press(1, 1);
    ASSERT_EQ(e.window.textStarts.size(), 1u);
    // The first run: "Test", left-aligned, the serif font 21 pixels high (16 points).
    const TextChoice first;
    EXPECT_EQ(e.window.textStarts[0], first);
    EXPECT_EQ(e.window.textStarts[0].lines, std::vector<std::string>{"Test"});
    EXPECT_EQ(FontLabelText(e.window.textStarts[0].font), "Liberation Serif ; Größe:16");

    TextChoice chosen;
    chosen.font = {"Liberation Mono", 30, true, true};
    chosen.lines = {"eins", "", "drei"};
    chosen.align = TextAlign::Center;
    e.window.texts.push_back(chosen);
    e.press(1, 1);
    e.press(1, 1); // places it
    e.window.texts.push_back(std::nullopt);
    e.press(1, 1);
    ASSERT_EQ(e.window.textStarts.size(), 3u);
    EXPECT_EQ(e.window.textStarts[2], chosen);
    // In a new session from the same settings.
    EXPECT_EQ(LoadTextChoice(e.settings), chosen);
    MemorySettings other;
    other.Write(SettingsKey("TAddTextForm", "FontDialog1.Font"), "|x|y");
    other.Write(SettingsKey("TAddTextForm", "Rightb.Checked"), "1"); // without the other two: not taken
    EXPECT_EQ(LoadTextChoice(other), first);
}

TEST(TextDialog, TheColourButtonSetsTheForegroundColour)
{
    struct Case {
        int bits;
        COLORREF picked;
    };
    for (const Case& c : {Case{24, RGB(10, 200, 30)}, Case{8, RGB(250, 3, 2)}}) {
        EditorFixture e(MakePicture(60, 40, c.bits, [](int, int) { return 0u; }));
        e.useTool(ToolButton::TxtBtn);
        e.window.textColour = c.picked;
        e.window.texts.push_back(Text({"A"}));
        e.press(1, 1);
        if (c.bits == 24) {
            EXPECT_EQ(e.frame.col1, static_cast<int>(c.picked));
        } else {
            const PALETTEENTRY& p = e.frame.Dib.LogPal.palPalEntry[e.frame.col1];
            EXPECT_EQ(RGB(p.peRed, p.peGreen, p.peBlue), RGB(255, 0, 0)); // the standard palette's red
        }
        // The text takes the new colour.
        e.press(3, 3);
        const TDib mask = RenderTextMask(Text({"A"})).mask;
        int seen = 0;
        for (int y = 0; y < DibHeight(mask); ++y)
            for (int x = 0; x < DibWidth(mask); ++x)
                if (getpixel(mask, x, y)) {
                    EXPECT_EQ(static_cast<int>(getpixel(e.frame.Dib, 3 + x, 3 + y)), e.frame.col1);
                    ++seen;
                }
        EXPECT_GT(seen, 0);
    }
}

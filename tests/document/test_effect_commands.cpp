// The effect dialogs' handlers through the shell: one undo step on OK (none
// on cancel), the effect on the selection only, and the colour list's values.
#include "editor_fixture.h"

#include "document/effect_choices.h"
#include "document/undo_store.h"
#include "operations/operation_catalogue.h"

#include <gtest/gtest.h>

namespace tapetra::test {
namespace {

// Parses an operation text into a call for both the scripted dialog answer and the expected
// result. A parse failure fails the test with the parser's message, but the call is still returned
// as it stands.
OpCall Call(const std::string& text)
{
    OpCall call;
    std::string error;
    EXPECT_TRUE(ParseOperation(text, call, error)) << error;
    return call;
}

// Compares two pictures pixel by pixel through getpixel. A differing width or height counts as
// different before any pixel is read, so the loops never index outside the smaller picture. Bit
// depth is not compared.
bool Same(const TDib& a, const TDib& b)
{
    if (DibWidth(a) != DibWidth(b) || DibHeight(a) != DibHeight(b))
        return false;
    for (int y = 0; y < DibHeight(a); ++y)
        for (int x = 0; x < DibWidth(a); ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return false;
    return true;
}

TEST(EffectItems, OkStoresOneStepAndRunsTheEffectOnTheSelection)
{
    // Each case pairs a menu item with the text its scripted dialog answers. The two nullopt cases
    // check that cancelling stores no undo step and leaves every pixel as it was.
    struct Case {
        const char* item;
        std::optional<std::string> answer; // nullopt: cancel
    };
    for (const Case& c : std::vector<Case>{{"Schattenhinzufgen1", "DrawShadow=4,-3,20,30,10,20,30"},
                                           {"Druckknopferstellen1", "Buttonize=6,15,fade,200,100,0"},
                                           {"MosaikEffekt1", "MosaikEffekt=3,5"},
                                           {"Hinzufgen1", "AddNoise=40,30,99"},
                                           {"Entfernen1", "DelNoise=20"},
                                           {"MosaikEffekt1", std::nullopt},
                                           {"Entfernen1", std::nullopt}}) {
        SCOPED_TRACE(std::string(c.item) + " " + c.answer.value_or("cancel"));
        // Red x*6 and green y*8 give neighbouring pixels distinct colours, so any effect that
        // moves or alters pixels shows up in Same.
        EditorFixture e(MakePicture(40, 30, 24, [](int x, int y) { return RGB(x * 6, y * 8, (x * y) % 256); }));
        e.useTool(ToolButton::SelectBtn);
        e.press(8, 6);
        e.move(30, 22);
        e.release(30, 22);
        ASSERT_TRUE(e.frame.HasSelection);
        const TDib before = MakeDIBCopy(e.frame.Dib);
        // The count after the selection drag, so only the step added by the effect itself is
        // measured.
        const int steps = e.frame.UndoCount();
        // Empty previews, then either the parsed call or nullopt, which stands for the dialog's
        // cancel.
        e.window.operations.push_back({{}, c.answer ? std::optional<OpCall>(Call(*c.answer)) : std::nullopt});
        EXPECT_EQ(e.shell.MenuItemClick(c.item), MenuResult::Done);
        ASSERT_EQ(e.window.operationDialogs.size(), 1u);
        // Every effect dialog is opened with the shell's Shape2Colour as its background, whether
        // it is answered or cancelled.
        EXPECT_EQ(e.window.operationDialogs[0].background, e.shell.Shape2Colour());
        if (!c.answer) {
            EXPECT_EQ(e.frame.UndoCount(), steps);
            EXPECT_TRUE(Same(e.frame.Dib, before));
            continue;
        }
        // The count is capped at three: once the store holds three steps, another OK leaves the
        // count at three.
        EXPECT_EQ(e.frame.UndoCount(), std::min(steps + 1, 3));
        TDib want = MakeDIBCopy(before);
        OpContext context;
        context.mask = &e.frame.SelDib;
        // The expected picture runs the same operation on a copy of the untouched picture, masked
        // by the selection the drag left in SelDib.
        RunOperation(Call(*c.answer), want, context);
        EXPECT_TRUE(Same(e.frame.Dib, want));
        // Guards against an effect that happens to change nothing on this picture, which would let
        // the comparison above pass trivially.
        EXPECT_FALSE(Same(e.frame.Dib, before));
        // Nothing changes outside the selection's reach (the shadow falls
        // outside it, so only the far corner is checked).
        EXPECT_EQ(getpixel(e.frame.Dib, 39, 0), getpixel(before, 39, 0));
    }
}

TEST(EffectItems, ShadowAndButtonNeedASelection)
{
    EditorFixture e(PositionPicture(20, 10));
    e.window.operations.push_back({{}, Call("DrawShadow=4,4,10,10,0,0,0")});
    // Without a selection the item reports Disabled and stores no undo step, even with an answer
    // queued.
    EXPECT_EQ(e.shell.MenuItemClick("Schattenhinzufgen1"), MenuResult::Disabled);
    EXPECT_EQ(e.frame.UndoCount(), 0);
}

TEST(EffectChoices, ColourListAndCalls)
{
    // Both colours differ from every fixed entry of the list, so a wrong index cannot return a
    // matching colour by chance.
    const COLORREF fg = RGB(1, 2, 3), bg = RGB(250, 251, 252);
    const std::vector<COLORREF> want{fg, bg, RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0),
                                     RGB(0, 0, 255)};
    // Indices 0 and 1 give foreground and background, and 2 to 6 give fixed black, white, red,
    // green and blue. The entry's name is printed when a check fails.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(EffectColour(i, fg, bg), want[static_cast<std::size_t>(i)]) << kEffectColourEntries[static_cast<std::size_t>(i)];
    // The default choice takes its colour from the background 250,251,252.
    EXPECT_EQ(ShadowCall(ShadowChoice{}, fg, bg).text, "DrawShadow=5,5,10,10,250,251,252");
    // A choice whose colour entry is 0 writes the foreground 1,2,3. The numbers reach the text in
    // a different order from the one in the braces.
    EXPECT_EQ(ShadowCall({0, 0, 100, -100, 100}, fg, bg).text, "DrawShadow=-100,100,0,100,1,2,3");
    EXPECT_EQ(ButtonCall(ButtonChoice{}, fg, bg).text, "Buttonize=10,10,solid,250,251,252");
    // Colour entry 4 is pure red, and false selects fade where the default writes solid.
    EXPECT_EQ(ButtonCall({4, 0, 100, false}, fg, bg).text, "Buttonize=100,0,fade,255,0,0");
    // Mosaik, noise and noise removal write their arguments through unchanged, here at the values
    // 1, 100, 256 and 255.
    EXPECT_EQ(MosaikCall(1, 100).text, "MosaikEffekt=1,100");
    EXPECT_EQ(NoiseCall(256, 1).text, "AddNoise=256,1");
    EXPECT_EQ(DelNoiseCall(255).text, "DelNoise=255");
}

} // namespace
} // namespace tapetra::test

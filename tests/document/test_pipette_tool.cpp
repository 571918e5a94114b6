// The pipette: clicks take the colour under the pointer as the foreground
// or background colour; hovering shows it in the colour panel's labels
// until the panel's timer puts them to rest.
#include "brush_fixture.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

TEST(PipetteTool, ClicksPickTheForegroundAndBackgroundColours)
{
    // 24-bit pixels hold RGB(x * 20, y * 20, 5). 8- and 4-bit pixels hold the index (x + y) mod
    // 256 or mod 16. Each pick is compared with whatever e.at returns for that depth.
    for (const int bits : {24, 8, 4}) {
        BrushFixture e(MakePicture(10, 10, bits, [bits](int x, int y) {
            return bits == 24 ? RGB(x * 20, y * 20, 5) : static_cast<std::uint32_t>((x + y) % (bits == 8 ? 256 : 16));
        }));
        e.useTool(ToolButton::DropBtn);
        e.click(3, 4);
        EXPECT_EQ(static_cast<std::uint32_t>(e.frame.col1), e.at(3, 4)) << bits;
        e.click(6, 8, MouseButton::Right);
        EXPECT_EQ(static_cast<std::uint32_t>(e.frame.col2), e.at(6, 8)) << bits;
        // A middle click changes neither colour, so both keep the values picked by the earlier
        // clicks.
        e.click(1, 1, MouseButton::Middle);
        EXPECT_EQ(static_cast<std::uint32_t>(e.frame.col1), e.at(3, 4)) << bits;
        EXPECT_EQ(static_cast<std::uint32_t>(e.frame.col2), e.at(6, 8)) << bits;
        // Picking a colour is no edit: it adds no undo step and leaves the picture unmodified.
        EXPECT_EQ(e.frame.UndoCount(), 0);
        EXPECT_FALSE(e.frame.Modified);
    }
}

TEST(PipetteTool, HoveringShowsTheColourUntilTheTimerFires)
{
    BrushFixture e(MakePicture(10, 10, 24, [](int x, int y) { return RGB(x * 20, y * 20, 5); }));
    e.useTool(ToolButton::DropBtn);
    // At (3, 4) the pixel is RGB(60, 80, 5), so the labels show 60, 80 and 5. A true-colour pixel
    // has no index.
    e.move(3, 4);
    EXPECT_EQ(e.shell.Labels().red, "R 60");
    EXPECT_EQ(e.shell.Labels().green, "G 80");
    EXPECT_EQ(e.shell.Labels().blue, "B 5");
    EXPECT_EQ(e.shell.Labels().index, "I  --");
    EXPECT_EQ(e.shell.Labels().sample, RGB(60, 80, 5));
    EXPECT_TRUE(e.shell.Labels().sampleVisible);
    // Hovering starts AColTimer1. Firing it hides the sample, blanks the labels and stops the
    // timer.
    EXPECT_EQ(e.window.running.count(EditorTimer::AColTimer1), 1u);
    e.shell.TimerFired(EditorTimer::AColTimer1);
    EXPECT_FALSE(e.shell.Labels().sampleVisible);
    EXPECT_EQ(e.shell.Labels().red, "R --");
    EXPECT_EQ(e.window.running.count(EditorTimer::AColTimer1), 0u);
}

TEST(PipetteTool, OnPalettePicturesTheLabelsShowTheIndexAndItsColour)
{
    TDib dib = Solid(6, 6, 8, 17);
    // Entry 17 of the all-17 picture gets the colour (1, 2, 3). SyncPaletteFromLogPal runs before
    // the fixture takes the picture by move.
    dib.LogPal.palPalEntry[17] = PALETTEENTRY{1, 2, 3, 0};
    SyncPaletteFromLogPal(dib);
    BrushFixture e(std::move(dib));
    e.useTool(ToolButton::DropBtn);
    e.move(2, 2);
    // Any pixel shows index 17 and that entry's colour.
    EXPECT_EQ(e.shell.Labels().index, "I  17");
    EXPECT_EQ(e.shell.Labels().red, "R 1");
    EXPECT_EQ(e.shell.Labels().blue, "B 3");
    EXPECT_EQ(e.shell.Labels().sample, RGB(1, 2, 3));
    // Other tools leave the labels alone.
    e.shell.TimerFired(EditorTimer::AColTimer1);
    e.useTool(ToolButton::BrushBtn);
    e.move(3, 3);
    EXPECT_FALSE(e.shell.Labels().sampleVisible);
}

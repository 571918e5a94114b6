// The editor's menus and option controls: the enabling rules by depth,
// selection, zoom, undo and clipboard; items that run their catalogue
// operation with one undo step; items of later parts; the tool choice and
// the brush presets.
#include "editor_fixture.h"

#include "operations/operation_catalogue.h"
#include "document/menu_table.h"
#include "operations/menu_caption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// An 8 × 6 picture with the pixel value x%2 at the given depth, enough to set the enabling rules
// for that depth.
TDib Grey(int bits) { return MakePicture(8, 6, bits, [](int x, int) { return static_cast<std::uint32_t>(x % 2); }); }

} // namespace

TEST(MenuTable, EveryItemHasAUniqueNameAndItsMenuComesFirst)
{
    // Names in table order. A parent must already be listed when its child appears, and must be a
    // submenu.
    std::vector<std::string_view> seen;
    for (const MenuItemSpec& m : MenuTable()) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), m.name), 0) << m.name;
        if (!m.parent.empty()) {
            const MenuItemSpec* parent = FindMenuSpec(m.parent);
            ASSERT_NE(parent, nullptr) << m.name;
            EXPECT_EQ(parent->action, MenuAction::Submenu) << m.name;
            EXPECT_NE(std::find(seen.begin(), seen.end(), m.parent), seen.end()) << m.name;
        }
        seen.push_back(m.name);
    }
    // Every item that runs a catalogue operation finds exactly one with its values.
    for (const MenuItemSpec& m : MenuTable()) {
        if (m.action != MenuAction::Catalogue)
            continue;
        // Each catalogue item must find exactly one catalogue command, with a caption that matches
        // the table's.
        const auto hits = FindMenuItem(m.name);
        ASSERT_EQ(hits.size(), 1u) << m.name;
        EXPECT_TRUE(SameCaption(hits[0].command->caption, m.caption)) << m.name;
    }
}

TEST(EnablingRules, ByColourDepth)
{
    EditorFixture e(Grey(1));
    const MenuState& m = e.shell.Menus();
    // 1 bit: no decrease, no colour adjustments; increases possible.
    EXPECT_FALSE(m.Enabled("Farbtiefeverkleinern1"));
    for (const char* item : {"Anpassen1", "Colorieren1", "Graustufen1", "HistogramFunktionen1", "Tiefebeschrnken1",
                             "Solarisieren1", "PaletteladenBildanpassen1", "Paletteladen1", "EckFilter1"})
        EXPECT_FALSE(m.Enabled(item)) << item;
    for (const char* item : {"Farbtiefevergrern1", "N16Farbent4Bit2", "N256Farbent8Bit2", "N16MillionenFarbent24Bit1",
                             "Farbenumkehren1"})
        EXPECT_TRUE(m.Enabled(item)) << item;

    // 4 bits: no increase to 16 colours, no decrease to 16 or 256.
    e.shell.NewWindow(Grey(4), "NONAME");
    for (const char* item : {"N16Farbent4Bit2", "N16Farbent4Bit1", "N256Farbent8Bit1", "XFarben4Bit8Bit1"})
        EXPECT_FALSE(m.Enabled(item)) << item;
    for (const char* item : {"Farbtiefeverkleinern1", "N2Farbent1Bit1", "N256Farbent8Bit2", "Paletteladen1",
                             "Graustufen1"})
        EXPECT_TRUE(m.Enabled(item)) << item;

    // 24 bits: no increase; the filters come on; the increase's entries keep
    // their state (the 4-bit picture switched "16 Farben" off).
    e.shell.NewWindow(Grey(24), "NONAME");
    EXPECT_FALSE(m.Enabled("Farbtiefevergrern1"));
    EXPECT_FALSE(m.Enabled("N16Farbent4Bit2"));
    EXPECT_TRUE(m.Enabled("N256Farbent8Bit2"));
    for (const char* item : {"Deformationen1", "Druckknopferstellen1", "EckFilter1", "NormaleFilter1", "Schmutz1",
                             "SpezialFilter1", "BenutzerdefinierteFilter1", "N256Farbent8Bit1"})
        EXPECT_TRUE(m.Enabled(item)) << item;
    for (const char* item : {"Paletteladen1", "Palettespeichern1", "Paletteeditieren1", "Effekte1"})
        EXPECT_FALSE(m.Enabled(item)) << item;

    // 8 bits.
    e.shell.NewWindow(Grey(8), "NONAME");
    EXPECT_FALSE(m.Enabled("N256Farbent8Bit1"));
    EXPECT_TRUE(m.Enabled("XFarben4Bit8Bit1"));
    EXPECT_FALSE(m.Enabled("N256Farbent8Bit2"));
    EXPECT_FALSE(m.Enabled("EckFilter1"));
}

TEST(EnablingRules, UndoClipboardSelectionAndZoom)
{
    EditorFixture e(Grey(24));
    bool clipboard = false;
    // The probe replaces the real clipboard check. UpdateMenuItems must then recompute the items
    // with it.
    e.shell.SetClipboardProbe([&] { return clipboard; });
    e.shell.UpdateMenuItems();
    const MenuState& m = e.shell.Menus();
    for (const char* item : {"Rckgngig1", "PasteItem", "Zwischenablagelschen1", "VomUntergrundlsen1",
                             "MitUntergrundverschmelzen1", "Nichtauswhlen1", "Nichtvergrert111"})
        EXPECT_FALSE(m.Enabled(item)) << item;
    for (const char* item : {"FileSaveItem", "FileSaveAsItem", "Drucken1", "CutItem", "CopyItem", "Lschen1",
                             "AlsAuswahl1", "AlstransparenteAuswahl1", "Bild1", "Farben1", "Auswahl1", "Betrachten1"})
        EXPECT_TRUE(m.Enabled(item)) << item;
    clipboard = true;
    // No explicit update is called here: the test expects SaveForUndo to refresh the items, which
    // also picks up the probe's new answer.
    e.frame.SaveForUndo();
    EXPECT_TRUE(m.Enabled("Rckgngig1"));
    EXPECT_TRUE(m.Enabled("PasteItem"));
    EXPECT_TRUE(m.Enabled("Zwischenablagelschen1"));
    // One set bit in SelDib, once UpdateSelddib is called, gives the frame a selection.
    setpixel(e.frame.SelDib, 1, 1, 1);
    e.frame.UpdateSelddib();
    EXPECT_TRUE(m.Enabled("VomUntergrundlsen1"));
    EXPECT_TRUE(m.Enabled("Nichtauswhlen1"));
    EXPECT_TRUE(m.Enabled("Effekte1"));
    EXPECT_FALSE(m.Enabled("MitUntergrundverschmelzen1"));
    // A floating selection switches merging on and detaching off, and disables the effects.
    e.frame.Floating = true;
    e.shell.UpdateMenuItems();
    EXPECT_TRUE(m.Enabled("MitUntergrundverschmelzen1"));
    EXPECT_FALSE(m.Enabled("VomUntergrundlsen1"));
    EXPECT_FALSE(m.Enabled("Effekte1"));
    e.frame.Floating = false;
    // The tool bar buttons follow their items.
    e.shell.Rckgngig1Click();
    EXPECT_EQ(e.shell.SpeedButtonClick("UndoItSpeedBtn"), MenuResult::Disabled);
    EXPECT_EQ(e.shell.MenuItemClick("Rckgngig1"), MenuResult::Disabled);
}

TEST(MenuCommands, ACatalogueItemRunsItsOperationAsOneUndoStep)
{
    EditorFixture e(PositionPicture(12, 9));
    // The expected result comes from the same operation parsed and run through the catalogue on a
    // copy of the picture.
    TDib expected = MakeDIBCopy(e.frame.Dib);
    OpCall call;
    std::string error;
    ASSERT_TRUE(ParseOperation("DibFilter=Stark Weichzeichnen", call, error)) << error;
    ASSERT_EQ(RunOperation(call, expected, {}).status, OpStatus::Done);

    EXPECT_EQ(e.shell.MenuItemClick("StarkSoften1"), MenuResult::Done);
    EXPECT_EQ(std::memcmp(e.frame.Dib.Bits, expected.Bits, DibImageSize(expected)), 0);
    EXPECT_EQ(e.frame.UndoCount(), 1);
    EXPECT_TRUE(e.frame.Modified);
    // The progress indicator must be back at 0 once the item has finished.
    EXPECT_EQ(e.shell.Progress(), 0);

    EXPECT_EQ(e.shell.MenuItemClick("Farbenumkehren1"), MenuResult::Done);
    // Inverting XORs each 24-bit colour with 0xFFFFFF, so XOR-ing again gives the softened pixel
    // back.
    EXPECT_EQ(getpixel(e.frame.Dib, 0, 0) ^ 0xFFFFFFu, getpixel(expected, 0, 0));
    EXPECT_EQ(e.frame.UndoCount(), 2);
    e.shell.Rckgngig1Click();
    e.shell.Rckgngig1Click();
    // Two undos must restore the original picture, where pixel (3,4) holds RGB(3,4,77).
    EXPECT_EQ(getpixel(e.frame.Dib, 3, 4), RGB(3, 4, 77));

    // The filters are in menus that a palette picture disables.
    e.shell.NewWindow(Grey(8), "NONAME");
    EXPECT_EQ(e.shell.MenuItemClick("Soften1"), MenuResult::Disabled);
    EXPECT_EQ(e.frame.UndoCount(), 0);
    // Selected pixels only.
    e.shell.NewWindow(PositionPicture(6, 6), "NONAME");
    // Only pixel (2,2) is selected. Its neighbour (3,2) must stay as it was while (2,2) turns
    // grey.
    setpixel(e.frame.SelDib, 2, 2, 1);
    e.frame.UpdateSelddib();
    EXPECT_EQ(e.shell.MenuItemClick("Graustufen1"), MenuResult::Done);
    EXPECT_EQ(getpixel(e.frame.Dib, 3, 2), RGB(3, 2, 77));
    const std::uint32_t grey = getpixel(e.frame.Dib, 2, 2);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetGValue(grey), GetBValue(grey));
}

TEST(MenuCommands, ItemsOfLaterPartsSaySoAndChangeNothing)
{
    EditorFixture e(PositionPicture(12, 9));
    for (const char* item : {"XFarben4Bit8Bit1", "BenutzerdefinierteFilter1"}) {
        EXPECT_EQ(e.shell.MenuItemClick(item), MenuResult::Later) << item;
        // A later-part item must name its caption, without the accelerator mark, in status field
        // 0.
        EXPECT_NE(e.shell.StatusText(0).find(StripAccelerator(FindMenuSpec(item)->caption)), std::string::npos)
            << e.shell.StatusText(0);
    }
    EXPECT_EQ(e.frame.UndoCount(), 0);
    EXPECT_FALSE(e.frame.Modified);
    EXPECT_EQ(e.shell.MenuItemClick("NoSuchItem"), MenuResult::Unknown);
    // Only a window prints, scans and closes.
    EXPECT_EQ(e.shell.MenuItemClick("Drucken1"), MenuResult::Unavailable);
}

TEST(Controls, TheToolChoiceShowsEachToolsOptions)
{
    EditorFixture e;
    EditorControls& c = e.shell.Controls();
    // Start: the zoom tool is down and shows the zoom selector.
    EXPECT_EQ(e.shell.DownButton(), ToolButton::ZoomBtn);
    EXPECT_TRUE(c.ZoomBox.visible);
    EXPECT_FALSE(c.TypBox.visible);
    EXPECT_FALSE(c.brushPageVisible);

    // ZoomBtnClick takes the tool to press down, and each tool shows only its own controls.
    e.shell.ZoomBtnClick(ToolButton::FillBtn);
    EXPECT_TRUE(c.TolEdit.visible);
    EXPECT_TRUE(c.FillStyleBox.visible);
    EXPECT_TRUE(c.DirectBox.visible);
    EXPECT_TRUE(c.LoadPattBtnVisible);
    EXPECT_FALSE(c.ZoomBox.visible);
    EXPECT_FALSE(c.BreitEdit.visible);

    e.shell.ZoomBtnClick(ToolButton::ShapeBtn);
    EXPECT_TRUE(c.BreitEdit.visible && c.TypBox.visible && c.StilBox.visible);
    EXPECT_FALSE(c.TolEdit.visible || c.LoadPattBtnVisible);

    e.shell.ZoomBtnClick(ToolButton::CloneBtn);
    EXPECT_TRUE(c.CloneBox.visible);
    EXPECT_TRUE(c.brushPageVisible);
    c.activePage = kBrushTipPage;
    e.shell.ZoomBtnClick(ToolButton::RetouchBtn); // the page stays while it shows
    EXPECT_TRUE(c.RetouchBox.visible);
    EXPECT_EQ(c.activePage, kBrushTipPage);
    e.shell.ZoomBtnClick(ToolButton::MagicBtn); // hidden: "Optionen" comes to the front
    EXPECT_TRUE(c.TolEdit.visible);
    EXPECT_FALSE(c.brushPageVisible);
    EXPECT_EQ(c.activePage, kOptionsPage);
    e.shell.ZoomBtnClick(ToolButton::BrushBtn);
    EXPECT_TRUE(c.ZoomBox.visible && c.brushPageVisible);
}

TEST(Controls, BrushTypesPresetHardnessDensityAndTransparency)
{
    EditorFixture e;
    EditorControls& c = e.shell.Controls();
    EXPECT_EQ(c.BrushTypBox.Text(), "Normal");
    EXPECT_EQ(c.FormBox.Text(), "Kreis");
    EXPECT_EQ(c.SizeEdit.Value(), 7);
    // Kreide presets hardness 90, density 33 and transparency 20. Choosing Normal afterwards
    // leaves those values, while Spreedose sets its own.
    ASSERT_TRUE(e.shell.SetControl("BrushTypBox", "Kreide", nullptr));
    EXPECT_EQ(c.HardEdit.Value(), 90);
    EXPECT_EQ(c.DensEdit.Value(), 33);
    EXPECT_EQ(c.OpaCityEdit.Value(), 20);
    ASSERT_TRUE(e.shell.SetControl("BrushTypBox", "Normal", nullptr));
    EXPECT_EQ(c.HardEdit.Value(), 90);
    EXPECT_EQ(c.DensEdit.Value(), 33);
    EXPECT_EQ(c.OpaCityEdit.Value(), 20);
    ASSERT_TRUE(e.shell.SetControl("BrushTypBox", "Spreedose", nullptr));
    EXPECT_EQ(c.HardEdit.Value(), 0);
    EXPECT_EQ(c.DensEdit.Value(), 90);
    EXPECT_EQ(c.OpaCityEdit.Value(), 87);

    std::string error;
    // A value out of range is refused, and the error text names the range 0 … 100.
    EXPECT_FALSE(e.shell.SetControl("HardEdit", "101", &error));
    EXPECT_NE(error.find("0 … 100"), std::string::npos) << error;
    // An entry that a list does not offer is refused, and so is a control name that does not
    // exist.
    EXPECT_FALSE(e.shell.SetControl("TypBox", "Dreieck", &error));
    EXPECT_FALSE(e.shell.SetControl("NoBox", "1", &error));
    EXPECT_TRUE(e.shell.SetControl("StilBox", "Gefüllt", nullptr));
    EXPECT_EQ(c.StilBox.Index(), 1);
}

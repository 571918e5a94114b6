/*
 * Maps the option check boxes, the glue-margin edits and two of the print radio groups to a fixed
 * 32-byte record and back, and reads and writes that record as a file. ReadinOptions and
 * WriteOutOptions share one byte layout: flags in bytes 0 to 14, byte 15 zero, and the two glue
 * margins as little-endian doubles at 16 and 24. The button handlers wrap the file calls with user
 * messages. ApplyStoredSettingsAtStart must run while the controls still hold their built-in
 * values, because it snapshots them as factory defaults.
 */
#include "poster_settings.h"

#include "raster/files/program_files.h"
#include "raster/base/user_messages.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace tapetra {

namespace {

// Flags are stored as 1 or 0; on reading, any nonzero byte counts as set.
std::uint8_t flag(bool b) { return b ? 1 : 0; }

void putDouble(SettingsRecord& r, std::size_t offset, double v)
{
    // Copying the bit pattern and then shifting it out byte by byte gives the same little-endian
    // layout on any host byte order. For example, 5.0 has the bits 0x4014000000000000 and is
    // stored as 00 00 00 00 00 00 14 40.
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        r[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
}

double getDouble(const SettingsRecord& r, std::size_t offset)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= std::uint64_t{r[offset + static_cast<std::size_t>(i)]} << (8 * i);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

} // namespace

SettingsRecord ReadinOptions(const PosterLayout& l)
{
    SettingsRecord r{};
    r[0] = flag(l.DoppeltCheck.Checked());
    r[1] = flag(l.SchnittCheck.Checked());
    r[2] = flag(l.KlebeCheck.Checked());
    r[3] = flag(l.NoRandLinesCheck.Checked());
    r[4] = flag(l.ZentrCheck.Checked());
    r[5] = flag(l.UseAllCheck.Checked());
    r[6] = flag(l.NotVerzCheck.Checked());
    // The byte index, not the order of the statements, fixes the layout, so this function and
    // WriteOutOptions must keep the same indexes.
    r[12] = flag(l.KlrandCheck.Checked());
    r[13] = flag(l.KlPrintCheck.Checked());
    r[14] = flag(l.NoKlRCheck.Checked());
    r[11] = flag(l.CutHintsCheck.Checked());
    putDouble(r, 16, l.KrandxlEd.Value());
    putDouble(r, 24, l.KrandylEd.Value());
    // Each radio button gets its own byte: rows-first at 10, columns-first at 9, all sheets at 8
    // and leave-out-switched-off at 7. RenderMode is not stored.
    r[10] = flag(l.PrintOrder.Checked(0));
    r[9] = flag(l.PrintOrder.Checked(1));
    r[8] = flag(l.PrintWhich.Checked(0));
    r[7] = flag(l.PrintWhich.Checked(1));
    r[15] = 0;
    return r;
}

void WriteOutOptions(PosterLayout& l, const SettingsRecord& r)
{
    l.DoppeltCheck.SetChecked(r[0] != 0);
    l.SchnittCheck.SetChecked(r[1] != 0);
    l.KlebeCheck.SetChecked(r[2] != 0);
    l.NoRandLinesCheck.SetChecked(r[3] != 0);
    l.ZentrCheck.SetChecked(r[4] != 0);
    l.UseAllCheck.SetChecked(r[5] != 0);
    l.NotVerzCheck.SetChecked(r[6] != 0);
    l.KlrandCheck.SetChecked(r[12] != 0);
    l.KlPrintCheck.SetChecked(r[13] != 0);
    l.NoKlRCheck.SetChecked(r[14] != 0);
    l.CutHintsCheck.SetChecked(r[11] != 0);
    l.KrandxlEd.SetValue(getDouble(r, 16));
    l.KrandylEd.SetValue(getDouble(r, 24));
    // In each group, button 0 is set before button 1, which is the order the header relies on.
    l.PrintOrder.SetChecked(0, r[10] != 0);
    l.PrintOrder.SetChecked(1, r[9] != 0);
    l.PrintWhich.SetChecked(0, r[8] != 0);
    l.PrintWhich.SetChecked(1, r[7] != 0);
}

bool ReadSettingsFile(const std::string& path, SettingsRecord& record)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    SettingsRecord r{};
    // At most 32 bytes are read, so any further bytes in a longer file are ignored.
    const std::size_t n = std::fread(r.data(), 1, r.size(), f);
    std::fclose(f);
    if (n != r.size())
        return false; // a short file is not a settings record
    // The caller's record is written only on success, so a failed read leaves it unchanged.
    record = r;
    return true;
}

bool WriteSettingsFile(const std::string& path, const SettingsRecord& record)
{
    return WriteFileReplacing(path, record.data(), record.size());
}

void SaveSettings(const PosterLayout& layout, const std::string& path)
{
    // The record is taken from the controls as they stand when Save is pressed.
    if (!WriteSettingsFile(path, ReadinOptions(layout))) {
        ShowMessage("Konnte Datei options.dat nicht erstellen!", {}, MsgIcon::Error);
        return;
    }
    ShowMessage("Einstellungen wurden gespeichert!", "Ok", MsgIcon::Information);
}

void LoadSettings(PosterLayout& layout, const std::string& path)
{
    SettingsRecord r{};
    if (!ReadSettingsFile(path, r)) {
        ShowMessage("Sie müssen zunächst die Einstellungen speichern. Konnte Datei options.dat nicht öffnen!", {},
                    MsgIcon::Error);
        return;
    }
    WriteOutOptions(layout, r);
    ShowMessage("Einstellungen wurden geladen!", "Ok", MsgIcon::Information);
}

void ResetSettings(PosterLayout& layout, const SettingsRecord& factoryDefaults)
{
    WriteOutOptions(layout, factoryDefaults);
    ShowMessage("Einstellungen wurden auf die Voreinstellungen zurückgesetzt!", "Ok", MsgIcon::Information);
}

SettingsRecord ApplyStoredSettingsAtStart(PosterLayout& layout, const std::string& path)
{
    // The defaults are taken before the file is applied, so Reset returns to the built-in control
    // values rather than to the stored ones.
    const SettingsRecord defaults = ReadinOptions(layout);
    SettingsRecord stored{};
    // A missing or short file is skipped without a message, and the controls keep their values.
    if (ReadSettingsFile(path, stored))
        WriteOutOptions(layout, stored);
    return defaults;
}

} // namespace tapetra

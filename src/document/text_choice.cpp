/*
 * Loads and stores the text dialog's font, lines and alignment through a SettingsStore, and gives
 * the font label and the point-size conversion. LoadTextChoice starts from TextChoice's defaults.
 * It replaces each part only when its stored value reads correctly. StoreTextChoice writes the
 * same keys in the forms LoadTextChoice reads back.
 */
#include "text_choice.h"

#include "settings_store.h"

#include <sstream>

namespace tapetra {

namespace {

constexpr std::string_view kForm = "TAddTextForm";

bool ReadFlag(const SettingsStore& s, std::string_view control, bool& out)
{
    const std::optional<int> v = s.ReadInt(SettingsKey(kForm, control));
    // Only 0 or 1 counts as a flag; any other number counts as unreadable.
    if (!v || (*v != 0 && *v != 1))
        return false;
    out = *v == 1;
    return true;
}

} // namespace

// Adding 48, half of 96, rounds to nearest: 21 pixels give (1512 + 48) / 96 = 16 points.
int PointSizeOf(int pixelHeight) { return (pixelHeight * 72 + 48) / 96; }

std::string FontLabelText(const TextFont& font)
{
    return font.family + " ; Größe:" + std::to_string(PointSizeOf(font.pixelHeight));
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        // A text without a newline gives one line. A trailing newline gives a final empty line,
        // and an empty text gives a single empty line.
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i ? "\n" : "") + lines[i];
    return out;
}

TextChoice LoadTextChoice(const SettingsStore& s)
{
    TextChoice c;
    // The font: family, pixel height, bold and italic, separated by "|".
    if (const auto font = s.Read(SettingsKey(kForm, "FontDialog1.Font"))) {
        std::istringstream in(*font);
        std::string family, height, bold, italic;
        // The last field reads to the end of the text, so italic takes everything after the third
        // "|". An empty family keeps the default font.
        if (std::getline(in, family, '|') && std::getline(in, height, '|') && std::getline(in, bold, '|') &&
            std::getline(in, italic) && !family.empty()) {
            try {
                // stoi throws on text that does not start with a number, which keeps the default
                // font. It accepts a number followed by other text, so "21px" reads as 21.
                const int h = std::stoi(height);
                if (h >= 1 && h <= 1000) {
                    c.font = {family, h, bold == "1", italic == "1"};
                }
            } catch (const std::exception&) {
            }
        }
    }
    if (const auto lines = s.Read(SettingsKey(kForm, "TxtMemo.Lines")))
        c.lines = lines->empty() ? std::vector<std::string>{} : SplitLines(*lines);
    bool left = false, centre = false, right = false;
    // The alignment changes only when all three flags read correctly and exactly one of them is
    // set.
    if (ReadFlag(s, "Leftb.Checked", left) && ReadFlag(s, "Zentr.Checked", centre) &&
        ReadFlag(s, "Rightb.Checked", right) && left + centre + right == 1)
        c.align = right ? TextAlign::Right : centre ? TextAlign::Center : TextAlign::Left;
    return c;
}

void StoreTextChoice(SettingsStore& s, const TextChoice& c)
{
    s.Write(SettingsKey(kForm, "FontDialog1.Font"), c.font.family + "|" + std::to_string(c.font.pixelHeight) + "|" +
                                                         (c.font.bold ? "1" : "0") + "|" + (c.font.italic ? "1" : "0"));
    s.Write(SettingsKey(kForm, "TxtMemo.Lines"), JoinLines(c.lines));
    // Each bool is stored as 0 or 1, the only values ReadFlag accepts.
    s.WriteInt(SettingsKey(kForm, "Leftb.Checked"), c.align == TextAlign::Left);
    s.WriteInt(SettingsKey(kForm, "Zentr.Checked"), c.align == TextAlign::Center);
    s.WriteInt(SettingsKey(kForm, "Rightb.Checked"), c.align == TextAlign::Right);
}

} // namespace tapetra

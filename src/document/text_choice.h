// The text dialog's choices (TAddTextForm): the font, the lines and their
// alignment. They survive between runs in the user's settings under
// "Pinselwerk/TAddTextForm/...": the font (FontDialog1.Font), the lines
// (TxtMemo.Lines) and the three alignment buttons (Leftb, Zentr, Rightb).
#pragma once

#include <string>
#include <vector>

namespace tapetra {

class SettingsStore;

enum class TextAlign { Left, Center, Right };

struct TextFont {
    // Served by a free font metrically compatible with the classic serif.
    std::string family = "Liberation Serif";
    int pixelHeight = 21; // the em height in pixels
    bool bold = false;
    bool italic = false;
    bool operator==(const TextFont&) const = default;
};

struct TextChoice {
    TextFont font;
    std::vector<std::string> lines{"Test"};
    TextAlign align = TextAlign::Left;
    bool operator==(const TextChoice&) const = default;
};

// The font's size in points at 96 pixels per inch, rounded.
int PointSizeOf(int pixelHeight);
// FntLabel: font name + " ; Größe:" + size in points.
std::string FontLabelText(const TextFont& font);

// The stored choices; what is missing or unreadable keeps its start value.
TextChoice LoadTextChoice(const SettingsStore& settings);
void StoreTextChoice(SettingsStore& settings, const TextChoice& choice);

// Lines from a text with "\n" between them (the script's form) and back.
std::vector<std::string> SplitLines(const std::string& text);
std::string JoinLines(const std::vector<std::string>& lines);

} // namespace tapetra

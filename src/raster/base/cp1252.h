// Conversion between UTF-8 and the Windows code page 1252 (Western European),
// in which the user filter file and the thumbnail cache store their names.
#pragma once

#include <string>
#include <string_view>

namespace tapetra {

// One byte per character. Characters that code page 1252 cannot hold, and
// malformed UTF-8, become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// The same without replacements: false when a character is not in the code
// page or the UTF-8 is malformed (`out` is then unspecified).
bool Utf8ToCp1252Exactly(std::string_view utf8, std::string& out);

// Every byte becomes one character; the five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same number, so that they survive a round trip.
std::string Cp1252ToUtf8(std::string_view cp1252);

} // namespace tapetra

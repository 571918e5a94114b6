// Text for PDF pages in the standard Helvetica font, which every PDF reader
// has without embedding: code page 1252 (PDF's WinAnsiEncoding) and the
// font's advance widths.
#pragma once

#include <string>

namespace tapetra {

// Text for a PDF string in WinAnsiEncoding: code page 1252 bytes, where
// characters the code page lacks, control characters and the code page's
// unassigned bytes become '?'.
std::string PdfWinAnsiText(const std::string& utf8);

// Advance width of a code page 1252 character in Helvetica, in thousandths
// of the font size.
int HelveticaWidth(unsigned char c);

// Helvetica's ascender and descender in thousandths of the font size: the
// character cell is their sum.
inline constexpr int kHelveticaAscent = 718;
inline constexpr int kHelveticaDescent = 207;

} // namespace tapetra

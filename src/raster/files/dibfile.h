// The raster library's file calls: reading and writing pictures in every
// format the program knows, the file dialogs' filter texts and the quality
// settings of the lossy formats.
//
// File type codes: 0 = let the library decide; 3 BMP, 4 DIB, 5 GIF, 6 IFF,
// 7 JIF, 8 JPG, 9 LBM, 10 PCX, 11 RLE, 12 TGA, 13 TIF, 14 JP2, 15 PNG.
#pragma once

#include "raster/base/progress.h"
#include "safe_file.h"
#include "raster/picture/tdib.h"

#include <cstdint>
#include <span>
#include <string>

namespace tapetra {

inline constexpr int kFileTypeAuto = 0;
inline constexpr int kFileTypeBmp = 3;
inline constexpr int kFileTypeDib = 4;
inline constexpr int kFileTypeGif = 5;
inline constexpr int kFileTypeIff = 6;
inline constexpr int kFileTypeJif = 7;
inline constexpr int kFileTypeJpg = 8;
inline constexpr int kFileTypeLbm = 9;
inline constexpr int kFileTypePcx = 10;
inline constexpr int kFileTypeRle = 11;
inline constexpr int kFileTypeTga = 12;
inline constexpr int kFileTypeTif = 13;
inline constexpr int kFileTypeJp2 = 14;
inline constexpr int kFileTypePng = 15;

// Reads the picture file `fileName` into `out`. The format is recognised by
// the file's content first (signatures; Targa, which has none, is tried
// last), then by `fileType` (when not 0), then by the name's extension, so a
// file with the wrong extension or code still opens. On failure `out` holds
// no pixels (Bits == nullptr) and carries the German error text
// (DibErrorText): of the format the content showed, else "Unbekanntes
// Dateiformat". Progress runs from 0 to 100.
void OpenDib(TDib& out, const std::string& fileName, int fileType, const ProgressFn& progress = {});

// The same for a file already in memory; `nameHint` (may be empty) stands in
// for the file name when only the extension can tell the format.
void OpenDibFromMemory(TDib& out, std::span<const std::uint8_t> data, int fileType, const std::string& nameHint = {},
                       const ProgressFn& progress = {});

// Writes `dib` to `fileName` in the format of `fileType`; with 0 or a code
// that names no format, in the format of the name's extension. A format that
// cannot hold the picture's depth gets the nearest depth it can store (e.g. a
// palette picture written as JPEG becomes 24-bit, or 8-bit grey when its
// palette is grey; a 24-bit picture written as GIF gets an optimised
// 256-colour palette). The file is written under a temporary name and renamed
// when complete, so a failure never leaves a half-written file and never
// destroys an existing one. Returns 1 on success, 0 on failure with the
// German error text in *error.
int SaveDib(const TDib& dib, const std::string& fileName, int fileType, const ProgressFn& progress = {},
            std::string* error = nullptr);

// Whether SaveDib flushes the new file to the disk before it replaces the old
// one (Durability::Flushed, the default: what the windows save must survive a
// crash) or only renames it (Durability::Plain: batch jobs of the command-line
// tool, which write many files and can run again).
void SetSaveDurability(Durability durability);
Durability GetSaveDurability();

// JPEG quality of the next saves with codes 7 and 8: 1 (smallest file) to 99
// (best picture); values outside are clamped. 75 until set.
void SetJPEGQual(int quality);
int GetJPEGQual();

// JPEG 2000 quality of the next saves with code 14, in tenths of a percent of
// the picture's uncompressed size (3 bytes per pixel, 1 for grey): 1000 keeps
// every pixel exactly (lossless, the setting at start); 100 aims at a file
// of a tenth of the raw size (10:1), 50 at a twentieth (20:1), and so on.
// Values are clamped to 1 ... 1000.
void SetJPEG2000Qual(int quality);
int GetJPEG2000Qual();

// TIFF compression of the next saves with code 13: LZW (the default, lossless
// and supported by every reader) or none.
enum class TiffCompression { Lzw, None };
void SetTIFFCompression(TiffCompression compression);
TiffCompression GetTIFFCompression();

// Filter texts for file dialogs: entries "Name (*.ext ...)" separated by ";;".
// The open filter starts with all picture files together, then one entry per
// format in the order of the file type codes, then all files. The save filter
// has one entry per writable format: entry n (1-based) writes file type code
// n + 2, from ".bmp" (n = 1) to ".jp2" (n = 12), then ".png" (n = 13).
std::string GetDIBOpenFilter();
std::string GetDIBSaveFilter();

// Number of save filter entries, and the default extension (lower case with
// dot, e.g. ".jpg") and file type code of entry n (1-based); "" and 0 for
// entries that do not exist.
int SaveFilterCount();
std::string SaveFilterExtension(int entry);
int SaveFilterFileType(int entry);

// The file type code a file name's extension stands for (case does not
// matter; ".jpeg", ".tiff" and ".j2k" count too); 0 when none.
int FileTypeFromName(const std::string& fileName);

} // namespace tapetra

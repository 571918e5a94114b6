// Error texts of the picture-file readers and writers, as the user sees them.
#pragma once

namespace tapetra::codecs {

inline constexpr const char* kErrNotFound = "Datei nicht gefunden";
inline constexpr const char* kErrCannotRead = "Datei kann nicht gelesen werden";
inline constexpr const char* kErrUnknownFormat = "Unbekanntes Dateiformat";
// Returned for a header that cannot be right: a side of zero or less, bad IFF masking or planes,
// or a GIF without any image.
inline constexpr const char* kErrCorrupt = "Datei ist beschädigt";
// Returned when data ends early: short chunks, a body too small for its rows, or giflib reading
// past the end of the memory input.
inline constexpr const char* kErrTruncated = "Datei ist unvollständig";
inline constexpr const char* kErrUnsupported = "Diese Art von Bilddatei wird nicht unterstützt";
inline constexpr const char* kErrTooLarge = "Bild ist zu groß (höchstens 32767 × 32767 Pixel)";
// Returned when no pixel memory can be had, from NewPicture or ReduceTo8Bit.
inline constexpr const char* kErrNoMemory = "Nicht genug Speicher für dieses Bild";
inline constexpr const char* kErrCannotWrite = "Datei kann nicht geschrieben werden";
// CheckWritable returns it for a picture without pixels or header, or without a positive width and
// height.
inline constexpr const char* kErrNoPicture = "Kein Bild vorhanden";
inline constexpr const char* kErrDiskFull = "Nicht genug Platz auf dem Datenträger";
inline constexpr const char* kErrTooLargeFile = "Die Datei ist zu groß";
inline constexpr const char* kErrIsFolder = "Der Name bezeichnet einen Ordner";

} // namespace tapetra::codecs

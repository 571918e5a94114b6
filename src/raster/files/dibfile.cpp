/*
 * Finds the codec for reading or writing a picture, wraps it with error handling, progress and
 * safe writing, and builds the dialogs' filter texts from a format table. Opening collects
 * candidate codecs in this order: content signatures (Targa's weak one last), then the given type
 * code, then the extension. It tries each until one decodes and then chooses which error to
 * report. Saving resolves the type code, takes the codec serving it and copies the process-wide
 * settings into EncodeOptions. The codec then writes a temporary file that WriteFileSafely puts in
 * place.
 */
#include "dibfile.h"

#include "codecs/codec.h"
#include "codecs/errors.h"
#include "codecs/library_codecs.h"
#include "raster/picture/pixel_memory.h"
#include "safe_file.h"
#include "whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <new>
#include <vector>

namespace tapetra {

namespace {

using codecs::CodecEntry;

// Atomics, so the setters and SaveDib may run on different threads without a data race.
std::atomic<int> g_jpegQuality{75};
std::atomic<int> g_jpeg2000Quality{1000};
std::atomic<TiffCompression> g_tiffCompression{TiffCompression::Lzw};
std::atomic<Durability> g_saveDurability{Durability::Flushed};

// The formats in the order of their file type codes, with their extensions
// (the first one is the default) and the name shown in file dialogs.
struct FormatInfo {
    int fileType;
    const char* name;
    std::vector<std::string> extensions;
};

const std::vector<FormatInfo>& Formats()
{
    // Built once on first use. The order matters: save filter entry n is element n - 1, and the
    // codes run from 3 to 15 without gaps, so entry n writes code n + 2. FileTypeFromName returns
    // the first format that lists an extension.
    static const std::vector<FormatInfo> formats{
        {kFileTypeBmp, "BMP - Windows-Bitmap", {".bmp"}},
        {kFileTypeDib, "DIB - Windows-DIB", {".dib"}},
        {kFileTypeGif, "GIF - CompuServe Graphics Interchange", {".gif"}},
        {kFileTypeIff, "IFF - Amiga Interchange File Format", {".iff"}},
        {kFileTypeJif, "JIF - JPEG/JFIF", {".jif"}},
        {kFileTypeJpg, "JPG - JPEG/JFIF", {".jpg", ".jpeg", ".jpe", ".jfif"}},
        {kFileTypeLbm, "LBM - Deluxe Paint", {".lbm"}},
        {kFileTypePcx, "PCX - ZSoft Paintbrush", {".pcx"}},
        {kFileTypeRle, "RLE - Windows RLE", {".rle"}},
        {kFileTypeTga, "TGA - Truevision Targa", {".tga"}},
        {kFileTypeTif, "TIF - Tagged Image File Format", {".tif", ".tiff"}},
        {kFileTypeJp2, "JP2 - JPEG 2000", {".jp2", ".j2k", ".j2c", ".jpc"}},
        {kFileTypePng, "PNG - Portable Network Graphics", {".png"}},
    };
    return formats;
}

// Returns the text from the last dot on, in lower case: "Photo.TIF" gives ".tif" and "a.tar.gz"
// gives ".gz". A dot only in a directory ("/x.d/file"), or no dot at all, gives "".
std::string LowerExtension(const std::string& fileName)
{
    const auto slash = fileName.find_last_of('/');
    const auto dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = fileName.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Every codec: the library codecs first (their signatures are unambiguous),
// then our own ones.
std::vector<const CodecEntry*> AllCodecs()
{
    // Rebuilt on each call; its order decides which codec wins when several serve the same type or
    // extension.
    std::vector<const CodecEntry*> all;
    for (const CodecEntry& c : codecs::LibraryCodecs())
        all.push_back(&c);
    for (const CodecEntry& c : codecs::OwnCodecs())
        all.push_back(&c);
    return all;
}

bool Serves(const CodecEntry& codec, int fileType)
{
    return std::find(codec.fileTypes.begin(), codec.fileTypes.end(), fileType) != codec.fileTypes.end();
}

bool HasExtension(const CodecEntry& codec, const std::string& ext)
{
    // An empty extension matches no codec, so a name without an extension never selects one.
    return !ext.empty() && std::find(codec.extensions.begin(), codec.extensions.end(), ext) != codec.extensions.end();
}

const CodecEntry* CodecForType(int fileType)
{
    // Returns the first codec in AllCodecs order, so a library codec is preferred over an own
    // codec for the same type; nullptr when none serves it.
    for (const CodecEntry* c : AllCodecs())
        if (Serves(*c, fileType))
            return c;
    return nullptr;
}

const CodecEntry* CodecForExtension(const std::string& ext)
{
    for (const CodecEntry* c : AllCodecs())
        if (HasExtension(*c, ext))
            return c;
    return nullptr;
}

// Targa files carry no signature, only a header that is more or less
// plausible; their check runs after every other format's.
bool WeakSignature(const CodecEntry& codec) { return Serves(codec, kFileTypeTga); }

// Passes on each percentage once and in rising order, whatever the codec sends.
class MonotoneProgress {
public:
    // Holds only a reference: the ProgressFn passed in must outlive this object.
    explicit MonotoneProgress(const ProgressFn& target) : target_(target) {}
    void operator()(int percent)
    {
        // Clamps values and drops repeats and falls: 10, 5, 10, 40 passes on only 10 and 40. last_
        // starts at -1, so the first 0 goes through.
        percent = std::clamp(percent, 0, 100);
        if (target_ && percent > last_) {
            last_ = percent;
            target_(percent);
        }
    }
    ProgressFn Fn()
    {
        // With no target the returned function is empty. Otherwise it calls back into this object,
        // which must still exist whenever the codec reports.
        if (!target_)
            return {};
        return [this](int p) { (*this)(p); };
    }

private:
    const ProgressFn& target_;
    int last_ = -1;
};

// Turns exceptions into error texts and treats a success without bits or header as corrupt. On any
// failure it empties out, so the next candidate starts from a blank picture.
std::string RunDecoder(const CodecEntry& codec, codecs::Bytes data, TDib& out, const ProgressFn& progress)
{
    std::string error;
    try {
        error = codec.decode(data, out, progress);
    } catch (const std::bad_alloc&) {
        error = codecs::kErrNoMemory;
    } catch (...) {
        error = codecs::kErrCorrupt;
    }
    if (error.empty() && (!out.Bits || !out.Info))
        error = codecs::kErrCorrupt;
    if (!error.empty())
        out = TDib{};
    return error;
}

std::string Decode(codecs::Bytes data, int fileType, const std::string& name, TDib& out, const ProgressFn& progress)
{
    struct Candidate {
        const CodecEntry* codec;
        bool bySignature;
    };
    std::vector<Candidate> candidates;
    // Skips null codecs, codecs without a decoder and codecs already listed. A codec keeps the
    // flag of its first listing, so one whose signature matched stays bySignature even when the
    // type or extension names it again.
    auto add = [&](const CodecEntry* c, bool bySignature) {
        if (!c || !c->decode)
            return;
        for (const Candidate& k : candidates)
            if (k.codec == c)
                return;
        candidates.push_back({c, bySignature});
    };
    const std::vector<const CodecEntry*> all = AllCodecs();
    // Pass 0 checks every strong signature and pass 1 only Targa's, so a file another format
    // recognises is not given to Targa first.
    for (int weak = 0; weak < 2; ++weak)
        for (const CodecEntry* c : all)
            if (c->sniff && WeakSignature(*c) == (weak == 1) && c->sniff(data))
                add(c, true);
    if (fileType != kFileTypeAuto)
        add(CodecForType(fileType), false);
    add(CodecForExtension(LowerExtension(name)), false);

    // The first format that reads the file wins. When none does, the error
    // of a format that the content pointed to tells the user most; a format
    // chosen only by code or extension whose signature the content lacks
    // was a guess, and its complaint would mislead.
    std::string signatureError, guessError;
    for (const Candidate& k : candidates) {
        const std::string error = RunDecoder(*k.codec, data, out, progress);
        if (error.empty())
            return {};
        if (k.bySignature && signatureError.empty())
            signatureError = error;
        // A codec with a signature check that entered by type or extension has failed that check,
        // so its error is dropped; only codecs with no check at all supply the guess error.
        if (!k.bySignature && !k.codec->sniff && guessError.empty())
            guessError = error;
    }
    if (!signatureError.empty())
        return signatureError;
    if (!guessError.empty())
        return guessError;
    return codecs::kErrUnknownFormat;
}

// On failure the picture is emptied and carries the text; progress reaches 100 only on success.
void Finish(TDib& out, const std::string& error, MonotoneProgress& progress)
{
    if (!error.empty()) {
        out = TDib{};
        SetDibErrorText(out, error);
        return;
    }
    progress(100);
}

} // namespace

void OpenDibFromMemory(TDib& out, std::span<const std::uint8_t> data, int fileType, const std::string& nameHint,
                       const ProgressFn& progress)
{
    // out is reset and 0 is reported before decoding, even for empty or unknown data.
    out = TDib{};
    MonotoneProgress monotone(progress);
    monotone(0);
    const std::string error = Decode(data, fileType, nameHint, out, monotone.Fn());
    Finish(out, error, monotone);
}

void OpenDib(TDib& out, const std::string& fileName, int fileType, const ProgressFn& progress)
{
    out = TDib{};
    MonotoneProgress monotone(progress);
    monotone(0);
    PixelBlock block;
    std::size_t size = 0;
    // Picture memory (huge pages, not cleared first) for the file's bytes.
    std::string error = ReadWholeFile(
        fileName,
        [&](std::size_t n) {
            // ReadWholeFile asks for a buffer of n bytes; the PixelBlock keeps the file's bytes
            // alive until Decode returns, and Decode sees only the size bytes reported.
            block = PixelBlock(n);
            return block.data();
        },
        size);
    if (error.empty())
        error = Decode(codecs::Bytes(block.data(), size), fileType, fileName, out, monotone.Fn());
    Finish(out, error, monotone);
}

int SaveDib(const TDib& dib, const std::string& fileName, int fileType, const ProgressFn& progress, std::string* error)
{
    auto fail = [&](const std::string& text) {
        if (error)
            *error = text;
        return 0;
    };
    // Only pictures with bits and a header and a depth of 1, 4, 8 or 24 are written; others fail
    // before any file is touched.
    if (!dib.Bits || !dib.Info)
        return fail(codecs::kErrNoPicture);
    const int bits = DibBitCount(dib);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return fail(codecs::kErrUnsupported);

    // A code not in the table (0 included) falls back to the extension; an unknown extension gives
    // 0 and the unknown-format error.
    const bool knownType = std::any_of(Formats().begin(), Formats().end(),
                                       [&](const FormatInfo& f) { return f.fileType == fileType; });
    if (!knownType)
        fileType = FileTypeFromName(fileName);
    if (fileType == kFileTypeAuto)
        return fail(codecs::kErrUnknownFormat);
    const CodecEntry* codec = CodecForType(fileType);
    if (!codec || !codec->encode)
        return fail(codecs::kErrUnsupported);

    MonotoneProgress monotone(progress);
    monotone(0);
    // The settings are read once here, so changing them during a save affects only later saves.
    codecs::EncodeOptions options;
    options.fileType = fileType;
    options.jpegQuality = GetJPEGQual();
    options.jpeg2000Rate = GetJPEG2000Qual();
    options.tiffLzw = GetTIFFCompression() == TiffCompression::Lzw;
    options.progress = monotone.Fn();

    // The codec writes to the temporary path; any non-empty text returned is the failure reported.
    const std::string text = WriteFileSafely(
        fileName, [&](const std::string& tempPath) { return codec->encode(dib, tempPath, options); },
        GetSaveDurability());
    if (!text.empty())
        return fail(text);
    monotone(100);
    // Cleared on success, so a reused string carries no stale text.
    if (error)
        error->clear();
    return 1;
}

void SetSaveDurability(Durability durability) { g_saveDurability = durability; }
Durability GetSaveDurability() { return g_saveDurability; }

// SetJPEGQual(0) stores 1 and SetJPEGQual(150) stores 99.
void SetJPEGQual(int quality) { g_jpegQuality = std::clamp(quality, 1, 99); }
int GetJPEGQual() { return g_jpegQuality; }

// SetJPEG2000Qual(5000) stores 1000, the lossless setting.
void SetJPEG2000Qual(int quality) { g_jpeg2000Quality = std::clamp(quality, 1, 1000); }
int GetJPEG2000Qual() { return g_jpeg2000Quality; }

void SetTIFFCompression(TiffCompression compression) { g_tiffCompression = compression; }
TiffCompression GetTIFFCompression() { return g_tiffCompression; }

namespace {

// Turns each extension into a pattern and, with withUpperCase, adds the upper-case copies after
// them: {".tif", ".tiff"} gives "*.tif *.tiff *.TIF *.TIFF".
std::string Patterns(const std::vector<std::string>& extensions, bool withUpperCase)
{
    std::string text;
    for (const std::string& ext : extensions) {
        if (!text.empty())
            text += ' ';
        text += '*' + ext;
    }
    if (withUpperCase)
        for (const std::string& ext : extensions) {
            std::string upper = ext;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            text += " *" + upper;
        }
    return text;
}

} // namespace

std::string GetDIBOpenFilter()
{
    std::vector<std::string> every;
    for (const FormatInfo& f : Formats())
        every.insert(every.end(), f.extensions.begin(), f.extensions.end());
    // The first entry gathers every extension of every format; each format follows in table order,
    // and a catch-all entry ends the list.
    std::string filter = "Alle Bilddateien (" + Patterns(every, true) + ")";
    for (const FormatInfo& f : Formats())
        filter += std::string(";;") + f.name + " (" + Patterns(f.extensions, true) + ")";
    filter += ";;Alle Dateien (*)";
    return filter;
}

std::string GetDIBSaveFilter()
{
    std::string filter;
    // Lists only each format's first, lower-case extension, in the table order that
    // SaveFilterExtension and SaveFilterFileType index with the same n.
    for (int n = 1; n <= SaveFilterCount(); ++n) {
        const FormatInfo& f = Formats()[static_cast<std::size_t>(n - 1)];
        if (!filter.empty())
            filter += ";;";
        filter += std::string(f.name) + " (*" + f.extensions.front() + ")";
    }
    return filter;
}

int SaveFilterCount() { return static_cast<int>(Formats().size()); }

std::string SaveFilterExtension(int entry)
{
    // Entries are 1-based: 0, negative numbers and numbers past the table give "" here and 0 in
    // SaveFilterFileType.
    if (entry < 1 || entry > SaveFilterCount())
        return {};
    return Formats()[static_cast<std::size_t>(entry - 1)].extensions.front();
}

int SaveFilterFileType(int entry)
{
    if (entry < 1 || entry > SaveFilterCount())
        return 0;
    return Formats()[static_cast<std::size_t>(entry - 1)].fileType;
}

int FileTypeFromName(const std::string& fileName)
{
    // Every extension of a format counts after lower-casing: "scan.TIFF" gives kFileTypeTif, and a
    // name without a dot gives 0.
    const std::string ext = LowerExtension(fileName);
    if (ext.empty())
        return 0;
    for (const FormatInfo& f : Formats())
        if (std::find(f.extensions.begin(), f.extensions.end(), ext) != f.extensions.end())
            return f.fileType;
    return 0;
}

} // namespace tapetra

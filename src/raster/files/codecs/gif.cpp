/*
 * Reads and writes GIF through giflib. Input is held in memory; output goes to a stdio file.
 * Decoding feeds giflib from a MemoryInput through ReadFromMemory and skips records up to the
 * first image, keeping the transparent index it meets. It then builds the picture from the local
 * or global colour map and unpacks each decoded line into 1-, 4- or 8-bit rows, in the four-pass
 * row order when the image is interlaced. Encoding reduces deeper pictures to 8 bits, writes the
 * palette as the screen map and sends one line per row through WriteToFile. WriteToFile keeps the
 * first stdio error, and that error is reported ahead of giflib's own code.
 */
#include "gif.h"

#include "errors.h"
#include "lib_support.h"
#include "raster/picture/depth_convert.h"
#include "raster/picture/standard_palettes.h"

#include <gif_lib.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace tapetra::codecs {

namespace {

// The read cursor over the file. hitEnd records that giflib asked for more bytes than were left,
// so any later error is reported as truncation.
struct MemoryInput {
    Bytes data;
    std::size_t pos = 0;
    bool hitEnd = false;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int n)
{
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    // pos never passes the end, so this cannot underflow; a negative request reads nothing.
    const std::size_t left = in->data.size() - in->pos;
    std::size_t take = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (take > left) {
        take = left;
        in->hitEnd = true;
    }
    if (take > 0) {
        std::memcpy(out, in->data.data() + in->pos, take);
        in->pos += take;
    }
    // A short count tells giflib that the data has run out.
    return static_cast<int>(take);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifReader = std::unique_ptr<GifFileType, GifCloser>;

const char* ReadErrorText(int code, const MemoryInput& in)
{
    // Once a read has run past the end, the file counts as truncated, whatever code giflib gives.
    if (in.hitEnd || code == D_GIF_ERR_READ_FAILED || code == D_GIF_ERR_EOF_TOO_SOON)
        return kErrTruncated;
    if (code == D_GIF_ERR_NOT_ENOUGH_MEM)
        return kErrNoMemory;
    return kErrCorrupt;
}

// The index of the transparent colour from a graphic control extension, or
// -1 when it declares none.
int TransparentIndex(const GifByteType* ext)
{
    GraphicsControlBlock gcb{};
    // ext[0] is the length of the sub-block. A graphic control block needs 4 bytes, and its data
    // starts at ext + 1.
    if (ext && ext[0] >= 4 && DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
        return gcb.TransparentColor;
    return -1;
}

} // namespace

bool SniffGif(Bytes head)
{
    return head.size() >= 6 && std::memcmp(head.data(), "GIF8", 4) == 0 && (head[4] == '7' || head[4] == '9') &&
           head[5] == 'a';
}

std::string DecodeGif(Bytes data, TDib& out, const ProgressFn& progress)
{
    out = TDib{};
    MemoryInput in{data};
    int error = 0;
    // `in` is giflib's UserData, so it must live as long as the reader. Opening already reads the
    // header through ReadFromMemory.
    GifReader gif(DGifOpen(&in, ReadFromMemory, &error));
    if (!gif)
        return ReadErrorText(error, in);

    // Walk the records up to the first image; a graphic control extension
    // before it tells its transparent colour.
    int transparent = -1;
    while (true) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            return ReadErrorText(gif->Error, in);
        if (type == IMAGE_DESC_RECORD_TYPE)
            break;
        if (type == TERMINATE_RECORD_TYPE)
            return kErrCorrupt; // a file without any image
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR)
                return ReadErrorText(gif->Error, in);
            // Each graphic control extension overwrites the index, so the last one before the
            // image counts.
            if (code == GRAPHICS_EXT_FUNC_CODE)
                transparent = TransparentIndex(ext);
            // The remaining sub-blocks must be read, or the next record type would be read from
            // extension data.
            while (ext) {
                if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR)
                    return ReadErrorText(gif->Error, in);
            }
        }
    }
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
        return ReadErrorText(gif->Error, in);
    const GifImageDesc& desc = gif->Image;
    const std::string sizeError = lib::CheckSize(desc.Width, desc.Height);
    if (!sizeError.empty())
        return sizeError;
    const int w = desc.Width, h = desc.Height;

    // A local colour map takes precedence over the global one.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    Rgb colors[256];
    int count = 0;
    if (map && map->Colors && map->ColorCount > 0) {
        count = map->ColorCount > 256 ? 256 : map->ColorCount;
        for (int i = 0; i < count; ++i)
            colors[i] = Rgb{map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue};
    } else {
        // No colour map at all: greys stand in.
        count = 256;
        GreyRamp(std::span<Rgb>(colors, static_cast<std::size_t>(count)));
    }
    // An index outside the map is ignored. Example: transparent 3 in a 16-colour map turns
    // colors[3] white.
    if (transparent >= 0 && transparent < count)
        colors[transparent] = Rgb{255, 255, 255};
    // Example: 2 colours give 1 bit, 16 give 4 bits, 17 or 32 give 8 bits.
    const int bits = count <= 2 ? 1 : count <= 16 ? 4 : 8;
    if (const std::string e = lib::NewPicture(out, w, h, bits, colors, count); !e.empty())
        return e;

    // Indices beyond the colour map (damaged files) show colour 0.
    std::uint8_t clamp[256];
    // Example: with 16 colours, index 20 becomes 0. At 1 bit, an index of 2 or more clamps to 0
    // and leaves its bit clear.
    for (int i = 0; i < 256; ++i)
        clamp[i] = static_cast<std::uint8_t>(i < count ? i : 0);

    std::vector<GifPixelType> line(static_cast<std::size_t>(w));
    // Interlaced rows arrive in four passes: every 8th from row 0, every 8th from row 4, every 4th
    // from row 2, then every 2nd from row 1. Example: h 5 gives the order 0, 4, 2, 1, 3.
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    lib::RowProgress rows(progress, h, static_cast<std::int64_t>(w) * h);
    int done = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? kStart[pass] : 0;
        const int step = desc.Interlace ? kStep[pass] : 1;
        for (int y = start; y < h; y += step) {
            // Lines come in file order, so y follows the pass pattern. On an error the partly
            // filled picture is dropped, so out holds no pixels.
            if (DGifGetLine(gif.get(), line.data(), w) == GIF_ERROR) {
                out = TDib{};
                return ReadErrorText(gif->Error, in);
            }
            std::uint8_t* row = DibRow(out, y);
            const GifPixelType* p = line.data();
            if (bits == 8) {
                for (int x = 0; x < w; ++x)
                    row[x] = clamp[p[x]];
            } else if (bits == 4) {
                // The first pixel of each pair goes in the high nibble; with an odd width the last
                // pixel stands alone in a high nibble.
                for (int x = 0; x + 1 < w; x += 2)
                    row[x >> 1] = static_cast<std::uint8_t>((clamp[p[x]] << 4) | clamp[p[x + 1]]);
                if (w & 1)
                    row[w >> 1] = static_cast<std::uint8_t>(clamp[p[w - 1]] << 4);
            } else {
                // The row is cleared because bits are only ORed in: pixel x sets bit 7 - x % 8 of
                // byte x / 8.
                std::memset(row, 0, static_cast<std::size_t>((w + 7) / 8));
                for (int x = 0; x < w; ++x)
                    if (clamp[p[x]])
                        row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
            }
            // `done` counts decoded lines, not y, so progress rises steadily through the interlace
            // passes too.
            rows.Rows(++done);
        }
    }
    return {};
}

namespace {

struct FileOutput {
    std::FILE* file;
    // Holds the errno of the first failed fwrite, or 0.
    int error = 0;
};

int WriteToFile(GifFileType* gif, const GifByteType* data, int n)
{
    auto* out = static_cast<FileOutput*>(gif->UserData);
    const std::size_t written = std::fwrite(data, 1, static_cast<std::size_t>(n), out->file);
    if (written != static_cast<std::size_t>(n) && !out->error)
        out->error = errno ? errno : EIO;
    return static_cast<int>(written);
}

std::string WriteErrorText(int code, const FileOutput& out)
{
    // A stdio error is reported ahead of giflib's code.
    if (out.error)
        return lib::WriteErrorText(out.error);
    if (code == E_GIF_ERR_NOT_ENOUGH_MEM)
        return kErrNoMemory;
    return kErrCannotWrite;
}

} // namespace

std::string EncodeGif(const TDib& source, const std::string& path, const EncodeOptions& options)
{
    // GIF holds palette pictures only.
    TDib reduced;
    // For 1-, 4- and 8-bit sources `reduced` stays empty, and `dib` below refers to the source
    // itself.
    if (DibBitCount(source) > 8) {
        reduced = ReduceTo8Bit(source);
        if (!reduced.Bits)
            return kErrNoMemory;
    }
    const TDib& dib = reduced.Bits ? reduced : source;
    const int w = DibWidth(dib), h = DibHeight(dib);

    lib::OutFile file(path);
    if (!file.get())
        return file.openError();
    FileOutput output{file.get()};
    int error = 0;
    // `output` is the UserData of the writer and must outlive it; every byte goes through
    // WriteToFile.
    GifFileType* gif = EGifOpen(&output, WriteToFile, &error);
    if (!gif)
        return WriteErrorText(error, output);

    const int count = DibColors(dib);
    GifColorType colors[256];
    for (int i = 0; i < count; ++i) {
        const Rgb c = lib::PaletteColor(dib, i);
        colors[i] = GifColorType{c.r, c.g, c.b};
    }
    // When no map is made, ok turns false and nothing more is written, but the handle is still
    // closed below.
    ColorMapObject* map = GifMakeMapObject(count, colors);
    // The screen has colour resolution 8, background 0 and the global map. The single image covers
    // the whole screen, is not interlaced and has no local map, so rows go out top to bottom.
    bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    GifFreeMapObject(map);

    std::vector<GifPixelType> line(static_cast<std::size_t>(w));
    lib::RowProgress rows(options.progress, h, static_cast<std::int64_t>(w) * h);
    for (int y = 0; ok && y < h; ++y) {
        // Row y becomes one byte per pixel, the form EGifPutLine takes; the loop stops after the
        // first failed line.
        lib::RowToIndices(dib, y, line.data());
        ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
        rows.Rows(y + 1);
    }
    if (!ok) {
        // The code is read before EGifCloseFile, which frees the handle.
        error = gif->Error;
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        return WriteErrorText(error, output);
    }
    // Closing writes the last data and the trailer, so write errors can surface only here.
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        return WriteErrorText(error, output);
    // A short write that giflib did not report as an error is caught here.
    if (output.error)
        return lib::WriteErrorText(output.error);
    return file.Close();
}

} // namespace tapetra::codecs

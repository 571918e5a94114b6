/*
 * Turns picture bytes into thumbnails by nearest-neighbour sampling in 1/1024 fixed-point steps.
 * ThumbnailOfFile first tries the sampled JPEG path, which hands the codec the rows and columns
 * from ResizeRowsFromTop and ResizeColumns so that only those pixels are decoded. Otherwise it
 * opens the picture whole and calls Resize, which picks pixels by the same index rules. Both paths
 * apply ThumbnailWorthy, ThumbnailSize and InfoFor, so the thumbnail and record come out alike. A
 * failed allocation is reported as NoMemory, kept apart from a decoding failure.
 */
#include "thumbnail.h"

#include "raster/files/codecs/jpeg.h"
#include "raster/files/dibfile.h"
#include "raster/picture/rastra.h"

#include <algorithm>
#include <vector>

namespace tapetra {

ThumbSize ThumbnailSize(int pictureWidth, int pictureHeight)
{
    // 1000 x 500 gives 80 x 40; 500 x 1000 gives a height of 160, so the size becomes 40 x 80;
    // 10000 x 50 gives a height of 0, which is raised to 1 below.
    ThumbSize s{kThumbSide, pictureWidth > 0 ? pictureHeight * kThumbSide / pictureWidth : 0};
    if (s.height > kThumbSide) {
        s.height = kThumbSide;
        s.width = pictureHeight > 0 ? pictureWidth * kThumbSide / pictureHeight : 0;
    }
    s.width = std::max(s.width, 1);
    s.height = std::max(s.height, 1);
    return s;
}

namespace {

// Source index of destination index i for a step of `step` / 1024.
inline int Sample(int i, std::int64_t step) { return static_cast<int>(i * step / 1024); }

// Computed in 64 bits so that large sides times 1024 do not overflow. For 1000 to 80 the step is
// 12800, and index 79 maps to 79 * 12800 / 1024 = 987, always below the source size.
std::int64_t Step(int source, int dest) { return static_cast<std::int64_t>(source) * 1024 / dest; }

} // namespace

void ResizeColumns(int pictureWidth, int thumbWidth, int* columns)
{
    const std::int64_t sx = Step(pictureWidth, thumbWidth);
    for (int x = 0; x < thumbWidth; ++x)
        columns[x] = Sample(x, sx);
}

void ResizeRowsFromTop(int pictureHeight, int thumbHeight, int* rows)
{
    // Thumbnail row y from the bottom takes source row y * sy / 1024 from
    // the bottom.
    const std::int64_t sy = Step(pictureHeight, thumbHeight);
    // Converts a top-based index to a bottom-based one and back. With 1000 source rows and 80
    // thumbnail rows, t = 0 is bottom row 79, which samples 987 and becomes top row 1000 - 1 - 987
    // = 12.
    for (int t = 0; t < thumbHeight; ++t)
        rows[t] = pictureHeight - 1 - Sample(thumbHeight - 1 - t, sy);
}

TDib Resize(const TDib& picture, int width, int height)
{
    TDib out;
    if (!picture.Bits || width < 1 || height < 1)
        return out;
    const int bits = DibBitCount(picture);
    const int colors = DibColors(picture);
    // The colour table is passed on only for pictures of 256 colours or fewer; 24-bit pictures get
    // none.
    newdib(out, width, height, bits, picture.Info, colors <= 256 ? colors : 0);
    if (!out.Bits)
        return out;
    const int pw = DibWidth(picture), ph = DibHeight(picture);
    std::vector<int> columns(static_cast<std::size_t>(width));
    ResizeColumns(pw, width, columns.data());
    const std::int64_t sy = Step(ph, height);
    // Rows in memory order (from the bottom); 1-bit pictures from the top.
    for (int y = 0; y < height; ++y) {
        const int sourceRow = Sample(y, sy);
        const std::uint8_t* src;
        std::uint8_t* dst;
        // 1-bit rows are addressed through DibRow and the others straight from memory; this is why
        // the header says 1-bit rows count from the top and the others from the bottom.
        if (bits == 1) {
            src = DibRow(picture, sourceRow);
            dst = DibRow(out, y);
        } else {
            src = picture.Bits + static_cast<std::ptrdiff_t>(sourceRow) * picture.Stride;
            dst = out.Bits + static_cast<std::ptrdiff_t>(y) * out.Stride;
        }
        switch (bits) {
        case 24:
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = src + 3 * columns[static_cast<std::size_t>(x)];
                dst[3 * x] = p[0];
                dst[3 * x + 1] = p[1];
                dst[3 * x + 2] = p[2];
            }
            break;
        case 8:
            for (int x = 0; x < width; ++x)
                dst[x] = src[columns[static_cast<std::size_t>(x)]];
            break;
        case 4:
            for (int x = 0; x < width; ++x) {
                const int c = columns[static_cast<std::size_t>(x)];
                // An even column is the high nibble and an odd one the low nibble: c = 5 reads
                // src[2] & 0x0F.
                const unsigned nibble = (c & 1) ? (src[c >> 1] & 0x0Fu) : (src[c >> 1] >> 4);
                dst[x >> 1] = static_cast<std::uint8_t>(dst[x >> 1] | ((x & 1) ? nibble : nibble << 4));
            }
            break;
        case 1:
            for (int x = 0; x < width; ++x) {
                const int c = columns[static_cast<std::size_t>(x)];
                // Bit 7 is the leftmost pixel of each byte; only set pixels are written.
                if ((src[c >> 3] >> (7 - (c & 7))) & 1)
                    dst[x >> 3] = static_cast<std::uint8_t>(dst[x >> 3] | (0x80 >> (x & 7)));
            }
            break;
        // Other depths copy no pixels.
        default:
            break;
        }
    }
    return out;
}

ThumbInfo InfoFor(int width, int height, int bits, std::uint64_t imageSize, const TDib& thumb, std::uint32_t check)
{
    ThumbInfo info;
    info.bits = bits;
    info.thumbWidth = DibWidth(thumb);
    info.thumbHeight = DibHeight(thumb);
    info.width = width;
    info.height = height;
    // 24 bits gives 16777216 colours, 8 bits gives 256.
    info.colors = TwoPower(bits);
    // 1000 x 500 at 24 bits is 3000 * 500 = 1500000 bytes, which gives 1464 KB.
    info.kbytes = static_cast<std::int32_t>(imageSize / 1024);
    info.check = check;
    return info;
}

namespace {

MadeThumbnail Failed(std::string error)
{
    MadeThumbnail made;
    made.outcome = MadeThumbnail::Outcome::Failed;
    made.error = std::move(error);
    return made;
}

// JPEG files: only the rows and columns the thumbnail takes. Returns false
// when the file must go the general way (a layout the sampled read does not
// take, or a file it cannot read, which the general way may still open).
bool SampledJpegThumbnail(std::span<const std::uint8_t> data, std::uint32_t check, MadeThumbnail& made)
{
    TDib thumb;
    const codecs::SampledJpeg read = codecs::DecodeJpegSampled(
        data,
        [](int w, int h, int, codecs::JpegSampling& s) {
            // The callback fills the codec's sampling plan with the indices Resize would pick;
            // rows are counted from the top. Pictures too small for a thumbnail get no plan.
            if (!ThumbnailWorthy(w, h))
                return false;
            const ThumbSize size = ThumbnailSize(w, h);
            s.rows.resize(static_cast<std::size_t>(size.height));
            s.columns.resize(static_cast<std::size_t>(size.width));
            ResizeRowsFromTop(h, size.height, s.rows.data());
            ResizeColumns(w, size.width, s.columns.data());
            return true;
        },
        thumb);
    // Layouts the sampled read cannot take, and read errors, go on to the whole decode.
    if (read.wholeNeeded || !read.error.empty())
        return false;
    // A too-small JPEG fails here and does not try the whole decode.
    if (!ThumbnailWorthy(read.width, read.height)) {
        made = Failed(kErrTooSmall);
        return true;
    }
    // Padded row length times height: 1000 x 500 at 24 bits gives 3000 * 500.
    const std::uint64_t imageSize =
        static_cast<std::uint64_t>(DibRowBytes(read.width, read.bits)) * static_cast<std::uint64_t>(read.height);
    made.outcome = MadeThumbnail::Outcome::Made;
    made.info = InfoFor(read.width, read.height, read.bits, imageSize, thumb, check);
    made.thumb = std::move(thumb);
    return true;
}

} // namespace

MadeThumbnail ThumbnailOfFile(std::span<const std::uint8_t> data, const std::string& name, int fileType,
                              std::uint32_t check)
{
    MadeThumbnail made;
    // When the sampled path returns false, the same bytes are opened whole below.
    if (codecs::SniffJpeg(data) && SampledJpegThumbnail(data, check, made))
        return made;
    TDib picture;
    OpenDibFromMemory(picture, data, fileType, name);
    if (!picture.Bits)
        return Failed(DibErrorText(picture));
    const int w = DibWidth(picture), h = DibHeight(picture);
    if (!ThumbnailWorthy(w, h))
        return Failed(kErrTooSmall);
    const ThumbSize size = ThumbnailSize(w, h);
    TDib thumb = Resize(picture, size.width, size.height);
    // The picture and the sizes are already valid here, so a thumbnail without pixels means memory
    // ran short.
    if (!thumb.Bits) {
        made.outcome = MadeThumbnail::Outcome::NoMemory;
        return made;
    }
    made.outcome = MadeThumbnail::Outcome::Made;
    made.info = InfoFor(w, h, DibBitCount(picture), DibImageSize(picture), thumb, check);
    made.thumb = std::move(thumb);
    return made;
}

} // namespace tapetra

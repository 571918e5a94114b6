/*
 * Writes a PDF file in one forward pass. Open reserves object numbers for the catalogue, page tree
 * and font and writes the header. Each page's images and content stream go out as they arrive.
 * Close then writes the reserved objects, the cross-reference table and the trailer. Output counts
 * bytes so beginObject can record each object's offset in offsets_, and it keeps the first write
 * error so later writes do nothing. Stream lengths are unknown in advance, so writeStream puts
 * each one in its own object after the stream. Image rows are deflated or JPEG-encoded straight
 * into the file.
 */
#include "pdf_document.h"

#include "raster/files/codecs/errors.h"
#include "raster/files/codecs/jpeg.h"
#include "raster/files/codecs/lib_support.h"
#include "raster/picture/dib_rows.h"
#include "raster/device/font_engine.h"
#include "raster/picture/standard_palettes.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <utility>

namespace tapetra {

// ---------------------------------------------------------------------------
// JPEG headers

std::optional<JpegFrame> InspectJpeg(std::span<const std::uint8_t> b)
{
    // A JPEG file begins with the start-of-image marker 0xFF 0xD8; at least two more bytes are
    // needed to read the first segment marker.
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return std::nullopt;
    JpegFrame frame;
    bool haveFrame = false;
    // pos stands on the 0xFF before a marker; a segment's length counts its own two bytes but not
    // the marker, so the next marker lies at pos + length.
    std::size_t pos = 2;
    while (pos + 1 < b.size()) {
        if (b[pos] != 0xFF)
            return std::nullopt;
        // Any number of fill bytes may stand before a marker.
        while (pos < b.size() && b[pos] == 0xFF)
            ++pos;
        if (pos >= b.size())
            return std::nullopt;
        const std::uint8_t marker = b[pos++];
        // The temporary marker and the restart markers stand alone, without a length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length field
        if (marker == 0xD9 || marker == 0xD8)
            return std::nullopt; // an end or a second start before any scan
        if (pos + 2 > b.size())
            return std::nullopt;
        // A big-endian length; e.g. bytes 0x00 0x11 give 17, so segLen is 15 and the next marker
        // starts 17 bytes after pos.
        const std::size_t length = static_cast<std::size_t>(b[pos] << 8 | b[pos + 1]);
        if (length < 2 || pos + length > b.size())
            return std::nullopt;
        const std::uint8_t* seg = b.data() + pos + 2;
        const std::size_t segLen = length - 2;
        // Start-of-frame markers fill the range C0 to CF, except C4 (Huffman tables), C8
        // (reserved) and CC (arithmetic conditioning), which share it.
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (haveFrame || segLen < 6)
                return std::nullopt;
            // The frame header holds precision, big-endian height and width, and the component
            // count, followed by three bytes per component.
            const int precision = seg[0];
            frame.height = seg[1] << 8 | seg[2];
            frame.width = seg[3] << 8 | seg[4];
            frame.components = seg[5];
            // The segment must cover every component entry; e.g. three components need segLen of
            // at least 6 + 9 = 15.
            if (segLen < 6 + 3 * static_cast<std::size_t>(frame.components))
                return std::nullopt;
            // Huffman-coded baseline, extended and progressive frames of 8
            // bits are what every PDF reader's DCT filter takes.
            frame.embeddable = (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) && precision == 8 &&
                               frame.width > 0 && frame.height > 0 &&
                               (frame.components == 1 || frame.components == 3 || frame.components == 4);
            haveFrame = true;
        } else if (marker == 0xEE && segLen >= 12 && std::memcmp(seg, "Adobe", 5) == 0) {
            // Only the presence of the APP14 "Adobe" segment is noted; writeJpegFile uses it to
            // decide whether to invert the CMYK values.
            frame.adobe = true;
        } else if (marker == 0xDA) {
            // Start of scan ends the walk. A frame is returned only if its header came before the
            // scan, and the entropy-coded data after it is never read.
            return haveFrame ? std::optional<JpegFrame>(frame) : std::nullopt;
        }
        pos += length;
    }
    // Running out of bytes before a scan marker counts as an unusable file.
    return std::nullopt;
}

bool JpegFitsPicture(std::span<const std::uint8_t> bytes, const TDib& picture)
{
    if (!picture.Bits || !picture.Info)
        return false;
    const std::optional<JpegFrame> frame = InspectJpeg(bytes);
    const int bits = DibBitCount(picture);
    // The dimensions must match exactly. A single component pairs only with an 8-bit picture, and
    // three or four components only with a 24-bit one.
    return frame && frame->embeddable && frame->width == DibWidth(picture) && frame->height == DibHeight(picture) &&
           (frame->components == 1 ? bits == 8 : bits == 24);
}

void AppendPdfNumber(std::string& out, double value)
{
    // Clamping keeps the fixed-format text short; e.g. 5e12 is written as 1000000000. The negated
    // test also sends NaN to the negative bound.
    if (!(value > -1e9 && value < 1e9))
        value = value > 0 ? 1e9 : -1e9; // also NaN, which no drawing should produce
    char buf[64];
    // Fixed format with four decimals rounds; e.g. 12.34567 becomes 12.3457, and 12.5 becomes
    // 12.5000 before its zeros are stripped to 12.5.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 4);
    char* end = r.ptr;
    // Stripping only follows a point, so zeros of the integer part survive; e.g. 3.0000 ends as 3
    // and 100.0000 as 100.
    if (std::find(buf, end, '.') != end) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    // Tiny negatives such as -0.00001 round to -0.0000 and strip to "-0", which is written as
    // plain 0.
    if (text == "-0")
        text = "0";
    out.append(text);
}

// ---------------------------------------------------------------------------
// Output

// The file with its byte count (object offsets) and the first error.
class PdfDocument::Output {
public:
    // Output takes ownership of the FILE. The destructor closes it only when close() has not
    // already done so.
    explicit Output(std::FILE* file) : file_(file)
    {
        // Large blocks: pictures go through here by the megabyte.
        std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
    }
    ~Output()
    {
        if (file_)
            std::fclose(file_);
    }
    bool ok() const { return errno_ == 0; }
    int errorNumber() const { return errno_; }
    std::uint64_t position() const { return position_; }

    // After the first error every write is skipped, so errno_ keeps the first cause. position_
    // adds the requested size, which is the file's byte count as long as no error has occurred.
    void write(const void* data, std::size_t size)
    {
        if (!ok() || size == 0)
            return;
        if (std::fwrite(data, 1, size, file_) != size)
            errno_ = errno != 0 ? errno : EIO;
        position_ += size;
    }
    void text(std::string_view s) { write(s.data(), s.size()); }
    Output& operator<<(std::string_view s)
    {
        text(s);
        return *this;
    }
    Output& operator<<(std::int64_t v)
    {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        write(buf, static_cast<std::size_t>(r.ptr - buf));
        return *this;
    }
    Output& operator<<(int v) { return *this << static_cast<std::int64_t>(v); }
    // Unsigned values such as byte offsets are printed through the signed overload.
    Output& operator<<(std::uint64_t v) { return *this << static_cast<std::int64_t>(v); }

    // Flushes and closes; false when anything did not reach the file.
    bool close()
    {
        // Clearing file_ first means the destructor never closes the file again, and a second
        // close() returns false.
        std::FILE* f = std::exchange(file_, nullptr);
        if (!f)
            return false;
        // Flush and close failures are recorded only when no earlier error exists, so the first
        // cause wins.
        if (std::fflush(f) != 0 && ok())
            errno_ = errno != 0 ? errno : EIO;
        if (std::fclose(f) != 0 && ok())
            errno_ = errno != 0 ? errno : EIO;
        return ok();
    }

private:
    std::FILE* file_;
    std::uint64_t position_ = 0;
    int errno_ = 0;
};

namespace {

// Deflate into the output in pieces.
class Deflater {
public:
    // Compresses whatever write() receives and passes the output in 64 KiB chunks to the sink.
    // finish() must follow the last write to emit the pending data and the stream end.
    Deflater(std::function<void(const std::uint8_t*, std::size_t)> sink, int level) : sink_(std::move(sink))
    {
        // If initialisation fails, ok_ stays false, write() does nothing and finish() reports
        // failure.
        ok_ = deflateInit(&zs_, level) == Z_OK;
    }
    ~Deflater() { deflateEnd(&zs_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool ok() const { return ok_; }
    void write(const void* data, std::size_t size)
    {
        // zlib reads through a non-const pointer but never writes there.
        zs_.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(data));
        while (size > 0 && ok_) {
            // avail_in is an unsigned int, so very large inputs go in pieces of at most 1 GiB.
            // deflate advances next_in, so each piece continues where the last one ended.
            const auto piece = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
            zs_.avail_in = piece;
            size -= piece;
            run(Z_NO_FLUSH);
        }
    }
    bool finish()
    {
        zs_.avail_in = 0;
        run(Z_FINISH);
        return ok_;
    }

private:
    void run(int flush)
    {
        // Each pass gives deflate a fresh buffer and forwards what it produced. A buffer filled to
        // the end may mean more output is pending, so the loop repeats until deflate leaves room.
        do {
            zs_.next_out = buffer_;
            zs_.avail_out = sizeof buffer_;
            const int r = deflate(&zs_, flush);
            if (r == Z_STREAM_ERROR) {
                ok_ = false;
                return;
            }
            const std::size_t produced = sizeof buffer_ - zs_.avail_out;
            if (produced > 0)
                sink_(buffer_, produced);
            // With Z_FINISH the loop ends only on Z_STREAM_END or a stream error.
            if (flush == Z_FINISH && r == Z_STREAM_END)
                return;
        } while (zs_.avail_out == 0 || (flush == Z_FINISH && ok_));
    }

    std::function<void(const std::uint8_t*, std::size_t)> sink_;
    z_stream zs_{};
    Bytef buffer_[1 << 16];
    bool ok_ = false;
};

// Compression levels: pictures go for speed (the biggest part of the time a
// document takes), page content is small and goes for size.
constexpr int kPictureLevel = 1;
constexpr int kContentLevel = 6;

// Pixels x .. x + w - 1 of a 1-, 4- or 8-bit row, packed at the same depth
// from the first bit of `out`, most significant bits first.
void packIndices(const std::uint8_t* row, int bits, int x, int w, std::uint8_t* out)
{
    // The byte count for w pixels is rounded up; e.g. five pixels at 4 bits are 20 bits, which
    // need 3 bytes.
    const auto bytes = static_cast<std::size_t>((static_cast<std::int64_t>(w) * bits + 7) / 8);
    // When the first pixel starts on a byte boundary the bytes are copied as they are. Any bits
    // after the last pixel come from the following source pixels and fall into the row padding.
    if ((static_cast<std::int64_t>(x) * bits) % 8 == 0) {
        std::memcpy(out, row + static_cast<std::size_t>(static_cast<std::int64_t>(x) * bits / 8), bytes);
        return;
    }
    std::memset(out, 0, bytes);
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int i = 0; i < w; ++i) {
        const int sx = x + i;
        // Otherwise each index is shifted out of the source byte and into place. E.g. at 4 bits
        // with x = 1, i = 0 reads the low nibble of row[0] and stores it in the high nibble of
        // out[0].
        const unsigned v = (row[sx / perByte] >> ((perByte - 1 - sx % perByte) * bits)) & mask;
        out[i / perByte] = static_cast<std::uint8_t>(out[i / perByte] | (v << ((perByte - 1 - i % perByte) * bits)));
    }
}

std::string pdfTextString(const std::string& utf8)
{
    bool plain = true;
    for (const unsigned char c : utf8)
        plain = plain && c >= 0x20 && c < 0x7F;
    std::string out;
    if (plain) {
        out = "(";
        for (const char c : utf8) {
            if (c == '(' || c == ')' || c == '\\')
                out.push_back('\\');
            out.push_back(c);
        }
        return out + ")";
    }
    // UTF-16BE with its byte order mark, as a hexadecimal string.
    static const char* hex = "0123456789ABCDEF";
    out = "<FEFF";
    auto unit = [&](unsigned u) {
        for (int shift = 12; shift >= 0; shift -= 4)
            out.push_back(hex[(u >> shift) & 0xF]);
    };
    // Code points beyond 16 bits become a surrogate pair; e.g. U+1F600 gives 0xD83D then 0xDE00.
    for (const char32_t cp : DecodeUtf8(utf8)) {
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out + ">";
}

} // namespace

// ---------------------------------------------------------------------------
// Document

PdfDocument::PdfDocument() = default;
PdfDocument::~PdfDocument() = default;

// ok() holds only while the file is open, no write has failed and fail() has recorded nothing.
bool PdfDocument::ok() const { return out_ && out_->ok() && error_.empty(); }

std::string PdfDocument::Error() const
{
    // The recorded text comes first, then the write error. Without an open file (never opened, or
    // already closed) the cannot-write text is returned.
    if (!error_.empty())
        return error_;
    if (out_ && !out_->ok())
        return codecs::lib::WriteErrorText(out_->errorNumber());
    return out_ ? std::string() : std::string(codecs::kErrCannotWrite);
}

// Only the first text is kept, so Error() names the first failure rather than what followed it.
void PdfDocument::fail(const std::string& text)
{
    if (error_.empty())
        error_ = text;
}

std::string PdfDocument::Open(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return codecs::lib::WriteErrorText(errno);
    out_ = std::make_unique<Output>(f);
    // Index 0 stands for the free entry of the cross-reference table. The catalogue, page tree and
    // font get numbers 1, 2 and 3 here, but Close writes their objects.
    offsets_.assign(1, 0);
    catalogObject_ = newObject();
    pagesObject_ = newObject();
    fontObject_ = newObject();
    // The second line's high bytes mark the file as binary for transfer programs.
    *out_ << "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    if (!out_->ok())
        return codecs::lib::WriteErrorText(out_->errorNumber());
    return {};
}

int PdfDocument::newObject()
{
    // A number is handed out before its object is written. Offset 0 marks it as missing, which
    // Close checks.
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size() - 1);
}

void PdfDocument::beginObject(int number)
{
    // The offset is taken before "n 0 obj", so the cross-reference entry points at the start of
    // the object.
    offsets_[static_cast<std::size_t>(number)] = out_->position();
    *out_ << number << " 0 obj\n";
}

void PdfDocument::endObject() { *out_ << "\nendobj\n"; }

void PdfDocument::writeNull(int number)
{
    beginObject(number);
    *out_ << "null";
    endObject();
}

template <typename Body>
void PdfDocument::writeStream(int number, std::string_view dictionary, Body body)
{
    // The length object is numbered before the stream but written after it, once the byte count is
    // known. E.g. when the caller has just taken 7, the length becomes object 8.
    const int lengthObject = newObject();
    beginObject(number);
    *out_ << "<<" << dictionary << " /Length " << lengthObject << " 0 R >>\nstream\n";
    const std::uint64_t start = out_->position();
    body();
    // The length covers exactly what body wrote between "stream\n" and the newline before
    // endstream.
    const std::uint64_t length = out_->position() - start;
    *out_ << "\nendstream";
    endObject();
    beginObject(lengthObject);
    *out_ << length;
    endObject();
}

// Pictures are matched by the identity of their bits and header pointers, not by content, so a
// repeated pair is ignored.
void PdfDocument::KeepPicture(const TDib& picture)
{
    if (!picture.Bits || !picture.Info)
        return;
    for (const Kept& k : kept_)
        if (k.picture.Bits == picture.Bits && k.picture.Info == picture.Info)
            return;
    // object 0 marks a kept picture whose image object has not been written yet.
    kept_.push_back({picture, {}, std::nullopt, 0});
}

bool PdfDocument::KeepPictureWithJpeg(const TDib& picture, std::vector<std::uint8_t> jpegFile)
{
    KeepPicture(picture);
    if (!JpegFitsPicture(jpegFile, picture))
        return false;
    const std::optional<JpegFrame> frame = InspectJpeg(jpegFile);
    // Only an entry that is not yet written takes the file. Once the object exists, the JPEG can
    // no longer take the place of the pixels.
    for (Kept& k : kept_)
        if (k.picture.Bits == picture.Bits && k.picture.Info == picture.Info && k.object == 0) {
            k.jpeg = std::move(jpegFile);
            k.frame = frame;
            return true;
        }
    return false; // already written from its pixels
}

std::optional<int> PdfDocument::KeptImage(const void* bits, const BITMAPINFO* info)
{
    for (Kept& k : kept_) {
        if (k.picture.Bits != bits || k.picture.Info != info)
            continue;
        // A picture is written on its first use. After a failure, object stays 0 and that 0 is
        // what the caller gets back.
        if (k.object == 0 && ok()) {
            // A noted frame means the JPEG file goes in byte for byte; otherwise the pixels are
            // written losslessly.
            k.object = k.frame ? writeJpegFile(k) : writeKeptPicture(k.picture);
            // The file's bytes are in the document now; no need to hold them.
            std::vector<std::uint8_t>().swap(k.jpeg);
        }
        return k.object;
    }
    return std::nullopt;
}

int PdfDocument::writeJpegFile(const Kept& kept)
{
    const JpegFrame& f = *kept.frame;
    std::string dict = " /Type /XObject /Subtype /Image /Width " + std::to_string(f.width) + " /Height " +
                       std::to_string(f.height) + " /BitsPerComponent 8 /Interpolate false /Filter /DCTDecode";
    // One component maps to grey and three to RGB. Any other component count reaching here is four
    // (CMYK or YCCK), since only those pass InspectJpeg's embeddable test.
    if (f.components == 1)
        dict += " /ColorSpace /DeviceGray";
    else if (f.components == 3)
        dict += " /ColorSpace /DeviceRGB";
    else
        // Adobe's programs store CMYK inverted and say so by their marker.
        dict += f.adobe ? " /ColorSpace /DeviceCMYK /Decode [1 0 1 0 1 0 1 0]" : " /ColorSpace /DeviceCMYK";
    const int number = newObject();
    writeStream(number, dict, [&] { out_->write(kept.jpeg.data(), kept.jpeg.size()); });
    // If writing failed, 0 is returned instead of a number that points at a broken object.
    return ok() ? number : 0;
}

int PdfDocument::writeKeptPicture(const TDib& picture)
{
    const DibRows rows(picture.Bits, picture.Info);
    // A header DibRows cannot read yields 0, the same result as a write error.
    if (!rows.valid())
        return 0;
    // A picture shown on many pages keeps every pixel: deflate.
    return WriteImage(rows, rows.height(), 0, 0, rows.width(), rows.height(), false);
}

int PdfDocument::WriteImage(const DibRows& rows, int numScans, int x, int top, int w, int h, bool jpegAllowed)
{
    // The bounds are checked by subtraction so that x + w cannot overflow; e.g. width 100 and w 30
    // allow x up to 70.
    if (!ok() || !rows.valid() || w <= 0 || h <= 0 || x < 0 || top < 0 || x > rows.width() - w ||
        top > rows.height() - h)
        return 0;
    const int bits = rows.bitCount();
    const int height = rows.height();
    // Row y of the rectangle counted from its top; nullptr when the caller
    // did not hand it over.
    auto sourceRow = [&](int y) { return rows.row(height - 1 - (top + y), numScans); };
    const int number = newObject();
    std::string dict = " /Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " +
                       std::to_string(h) + " /BitsPerComponent ";

    // JPEG is used only for 24-bit rectangles that are allowed and have at least kJpegPixels
    // pixels; e.g. 1000 x 1000 qualifies, 999 x 1000 does not.
    if (bits == 24 && jpegAllowed && static_cast<std::int64_t>(w) * h >= kJpegPixels) {
        dict += "8 /ColorSpace /DeviceRGB /Interpolate false /Filter /DCTDecode";
        std::string error;
        writeStream(number, dict, [&] {
            // The encoder pulls rows through the first callback and pushes output through the
            // second. Returning out_->ok() lets it stop after a write error, and a non-empty
            // returned text records its failure.
            error = codecs::EncodeJpegRows(
                w, h, 3, kJpegQuality,
                [&](int y) -> const std::uint8_t* {
                    const std::uint8_t* row = sourceRow(y);
                    // Each row starts 3 * x bytes in. Rows not handed over are zero bytes, which
                    // means black.
                    return row ? row + 3 * static_cast<std::size_t>(x) : blankRow(static_cast<std::size_t>(w) * 3);
                },
                [&](const std::uint8_t* data, std::size_t size) {
                    out_->write(data, size);
                    return out_->ok();
                });
        });
        if (!error.empty())
            fail(error);
        return ok() ? number : 0;
    }

    std::vector<std::uint8_t> line;
    std::function<const std::uint8_t*(int)> packed;
    // A 24-bit DIB stores blue, green, red, and DeviceRGB wants red first, so every row is
    // reordered into line.
    if (bits == 24) {
        dict += "8 /ColorSpace /DeviceRGB";
        line.resize(static_cast<std::size_t>(w) * 3);
        packed = [&](int y) -> const std::uint8_t* {
            const std::uint8_t* row = sourceRow(y);
            if (!row)
                return blankRow(line.size());
            const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
            std::uint8_t* q = line.data();
            for (int i = 0; i < w; ++i, p += 3, q += 3) {
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
            }
            return line.data();
        };
    } else {
        const int count = 1 << bits;
        const RGBQUAD* colors = rows.colors();
        dict += std::to_string(bits);
        // When IsGreyRamp accepts the palette, the indices are used directly as DeviceGray levels.
        // Otherwise an Indexed space with count - 1 as its highest index carries the palette as
        // hex RGB triples; e.g. 16 colours give 48 bytes.
        if (IsGreyRamp(colors, count)) {
            dict += " /ColorSpace /DeviceGray";
        } else {
            static const char* hex = "0123456789ABCDEF";
            dict += " /ColorSpace [/Indexed /DeviceRGB " + std::to_string(count - 1) + " <";
            for (int i = 0; i < count; ++i)
                for (const std::uint8_t c : {colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue}) {
                    dict.push_back(hex[c >> 4]);
                    dict.push_back(hex[c & 15]);
                }
            dict += ">]";
        }
        line.resize(static_cast<std::size_t>((static_cast<std::int64_t>(w) * bits + 7) / 8));
        packed = [&](int y) -> const std::uint8_t* {
            const std::uint8_t* row = sourceRow(y);
            if (!row)
                return blankRow(line.size());
            packIndices(row, bits, x, w, line.data());
            return line.data();
        };
    }
    // Colour and grey samples are deflated as differences to the row above
    // (PNG's "up" predictor): photographs shrink by a third or more for
    // little work. Palette indices have no such neighbourhood.
    const int samples = bits == 24 ? 3 : dict.find("/DeviceGray") != std::string::npos && bits == 8 ? 1 : 0;
    dict += " /Interpolate false /Filter /FlateDecode";
    if (samples > 0)
        dict += " /DecodeParms << /Predictor 12 /Colors " + std::to_string(samples) +
                " /BitsPerComponent 8 /Columns " + std::to_string(w) + " >>";
    bool deflated = true;
    writeStream(number, dict, [&] {
        Deflater z([&](const std::uint8_t* data, std::size_t size) { out_->write(data, size); }, kPictureLevel);
        // previous starts as zeros, so the first row's differences are its own values. diff has
        // one extra byte for each row's filter type.
        std::vector<std::uint8_t> previous(samples > 0 ? line.size() : 0, 0), diff(previous.size() + 1);
        // The loop stops early once deflating or writing fails; finish() still closes the stream.
        for (int y = 0; y < h && z.ok() && out_->ok(); ++y) {
            const std::uint8_t* row = packed(y);
            if (samples == 0) {
                z.write(row, line.size());
                continue;
            }
            diff[0] = 2; // the filter type of the row: up
            std::uint8_t* d = diff.data() + 1;
            std::uint8_t* p = previous.data();
            for (std::size_t i = 0; i < line.size(); ++i) {
                // Byte subtraction wraps modulo 256, as the up filter expects; e.g. 5 below 250 is
                // stored as 11. The current row replaces previous in place.
                d[i] = static_cast<std::uint8_t>(row[i] - p[i]);
                p[i] = row[i];
            }
            z.write(diff.data(), diff.size());
        }
        deflated = z.finish();
    });
    // Any deflate failure is reported as lack of memory.
    if (!deflated)
        fail(codecs::kErrNoMemory);
    return ok() ? number : 0;
}

// One zero buffer is shared and grown to the largest request. Zeros are black for RGB and grey,
// and palette entry 0 for indexed pictures.
const std::uint8_t* PdfDocument::blankRow(std::size_t bytes)
{
    if (blank_.size() < bytes)
        blank_.assign(bytes, 0);
    return blank_.data();
}

void PdfDocument::AddPage(double widthPt, double heightPt, std::string_view content, const std::vector<int>& images,
                          bool usesFont)
{
    if (!ok())
        return;
    // The content stream is written before its page object, which refers to it by number.
    const int contentObject = newObject();
    writeStream(contentObject, " /Filter /FlateDecode", [&] {
        Deflater z([&](const std::uint8_t* data, std::size_t size) { out_->write(data, size); }, kContentLevel);
        z.write(content.data(), content.size());
        if (!z.finish())
            fail(codecs::kErrNoMemory);
    });
    const int page = newObject();
    beginObject(page);
    // Each image is named /Im plus its object number, so the page content must use those same
    // names.
    std::string dict = "<< /Type /Page /Parent " + std::to_string(pagesObject_) + " 0 R /MediaBox [0 0 ";
    AppendPdfNumber(dict, widthPt);
    dict += ' ';
    AppendPdfNumber(dict, heightPt);
    dict += "] /Resources << /ProcSet [/PDF /Text /ImageB /ImageC /ImageI]";
    if (!images.empty()) {
        dict += " /XObject <<";
        for (const int im : images)
            dict += " /Im" + std::to_string(im) + ' ' + std::to_string(im) + " 0 R";
        dict += " >>";
    }
    if (usesFont)
        dict += " /Font << /F1 " + std::to_string(fontObject_) + " 0 R >>";
    dict += " >> /Contents " + std::to_string(contentObject) + " 0 R >>";
    *out_ << dict;
    endObject();
    // Page object numbers are collected so Close can list them in order in the page tree.
    pages_.push_back(page);
}

std::string PdfDocument::Close()
{
    // A document that is not open returns an error text, which is either the recorded one or
    // cannot-write.
    if (!out_)
        return error_.empty() ? std::string(codecs::kErrCannotWrite) : error_;
    kept_.clear(); // the pictures' storage is no longer needed

    // The objects reserved in Open are written now, after every page and image is done.
    beginObject(fontObject_);
    *out_ << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    endObject();

    beginObject(pagesObject_);
    *out_ << "<< /Type /Pages /Kids [";
    for (std::size_t i = 0; i < pages_.size(); ++i)
        *out_ << (i ? " " : "") << pages_[i] << " 0 R";
    *out_ << "] /Count " << static_cast<int>(pages_.size()) << " >>";
    endObject();

    beginObject(catalogObject_);
    *out_ << "<< /Type /Catalog /Pages " << pagesObject_ << " 0 R >>";
    endObject();

    const int info = newObject();
    beginObject(info);
    // The preset text stays when gmtime_r fails; otherwise strftime writes the current UTC time in
    // the PDF date form.
    char date[32] = "D:19700101000000Z";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc))
        std::strftime(date, sizeof date, "D:%Y%m%d%H%M%SZ", &utc);
    *out_ << "<< /Producer (Tapetra) /CreationDate (" << date << ")";
    if (!title_.empty())
        *out_ << " /Title " << pdfTextString(title_);
    *out_ << " >>";
    endObject();

    // Every object number handed out is in the table; one that never got
    // its object (there should be none) is written as null.
    for (std::size_t n = 1; n < offsets_.size(); ++n)
        if (offsets_[n] == 0)
            writeNull(static_cast<int>(n));

    // startxref must give the offset of the "xref" keyword itself.
    const std::uint64_t xref = out_->position();
    *out_ << "xref\n0 " << static_cast<int>(offsets_.size()) << "\n0000000000 65535 f \n";
    for (std::size_t n = 1; n < offsets_.size(); ++n) {
        char entry[32];
        // Each entry is exactly 20 bytes: a ten-digit offset, a five-digit generation, the n flag
        // and a space-newline ending.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offsets_[n]));
        out_->text(entry);
    }
    *out_ << "trailer\n<< /Size " << static_cast<int>(offsets_.size()) << " /Root " << catalogObject_ << " 0 R /Info "
          << info << " 0 R >>\nstartxref\n"
          << xref << "\n%%EOF\n";

    // The error number is read after closing so it includes flush and close failures. A recorded
    // text still takes precedence over it.
    const bool written = out_->close();
    const int err = out_->errorNumber();
    out_.reset();
    if (!error_.empty())
        return error_;
    if (!written)
        return codecs::lib::WriteErrorText(err);
    return {};
}

} // namespace tapetra

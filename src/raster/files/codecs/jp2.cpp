/*
 * Decodes JPEG 2000 data held in memory into a TDib through libopenjp2, and encodes a TDib into a
 * JP2 file. Decoding checks the signature and pre-checks the picture size from the SIZ marker. It
 * then feeds the library a stream whose read, skip and seek callbacks move a MemoryInput over the
 * bytes. Each component becomes a Sampler that scales its samples to 8 bits and repeats subsampled
 * ones, and a per-pixel loop merges them into grey or BGR rows. Encoding copies rows into 8-bit
 * components and writes through FileOutput callbacks that record an errno. Both directions install
 * handlers that fill a Messages struct, which decoding uses to choose the error text.
 */
#include "jp2.h"

#include "errors.h"
#include "lib_support.h"
#include "raster/picture/depth_convert.h"
#include "raster/picture/standard_palettes.h"

#include <openjpeg.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace tapetra::codecs {

namespace {

constexpr std::uint8_t kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
constexpr std::uint8_t kJ2kSignature[4] = {0xFF, 0x4F, 0xFF, 0x51};

// Data shorter than the signature never matches, so short input falls through to IsJ2k or to the
// truncated/corrupt choice in DecodeJp2.
bool IsJp2(Bytes b) { return b.size() >= 12 && std::memcmp(b.data(), kJp2Signature, 12) == 0; }
bool IsJ2k(Bytes b) { return b.size() >= 4 && std::memcmp(b.data(), kJ2kSignature, 4) == 0; }

// These deleters let unique_ptr release each library object on every early return.
struct CodecDeleter {
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct ImageDeleter {
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};
using Codec = std::unique_ptr<opj_codec_t, CodecDeleter>;
using Stream = std::unique_ptr<opj_stream_t, StreamDeleter>;
using Image = std::unique_ptr<opj_image_t, ImageDeleter>;

// What the library said: only whether it complained about running out of
// data or memory matters for the text the user sees.
struct Messages {
    // Set for every error message the library reports.
    bool error = false;
    bool shortData = false;
    bool memory = false;
};

void OnError(const char* msg, void* user)
{
    auto* m = static_cast<Messages*>(user);
    m->error = true;
    // The matches are plain, case-sensitive substring searches, which is why both spellings of
    // "not enough" are listed. One message can set both flags, and failed() then reports memory.
    if (msg && (std::strstr(msg, "too short") || std::strstr(msg, "truncated") || std::strstr(msg, "end of stream") ||
                std::strstr(msg, "Stream too") || std::strstr(msg, "not enough data") || std::strstr(msg, "Not enough")))
        m->shortData = true;
    if (msg && (std::strstr(msg, "memory") || std::strstr(msg, "allocate")))
        m->memory = true;
}

// Warnings and info messages are dropped; only error messages affect the result.
void Quiet(const char*, void*) {}

void InstallHandlers(opj_codec_t* codec, Messages& messages)
{
    // The handlers keep the address of messages, so messages must outlive the codec; in both
    // callers it is declared before the codec and so destroyed after it.
    opj_set_error_handler(codec, OnError, &messages);
    opj_set_warning_handler(codec, Quiet, &messages);
    opj_set_info_handler(codec, Quiet, &messages);
}

// The file in memory as the library's input stream.
struct MemoryInput {
    Bytes data;
    std::uint64_t pos = 0;
};

// At or past the end this returns (OPJ_SIZE_T)-1, which ends the stream; otherwise it copies at
// most what is left. With 100 bytes, pos 90 and n 64, it copies 10 and leaves pos at 100, and the
// next call returns -1.
OPJ_SIZE_T MemRead(void* buffer, OPJ_SIZE_T n, void* user)
{
    auto* in = static_cast<MemoryInput*>(user);
    if (in->pos >= in->data.size())
        return static_cast<OPJ_SIZE_T>(-1);
    const std::uint64_t take = std::min<std::uint64_t>(n, in->data.size() - in->pos);
    std::memcpy(buffer, in->data.data() + in->pos, take);
    in->pos += take;
    return static_cast<OPJ_SIZE_T>(take);
}

// A backward skip fails if it would pass the start. A forward skip is cut to the bytes left and
// returns the distance actually moved, so pos 90 of 100 skipping 50 returns 10.
OPJ_OFF_T MemSkip(OPJ_OFF_T n, void* user)
{
    auto* in = static_cast<MemoryInput*>(user);
    if (n < 0) {
        const std::uint64_t back = static_cast<std::uint64_t>(-n);
        if (back > in->pos)
            return -1;
        in->pos -= back;
        return n;
    }
    // left is zero whenever pos is at or past the end, so the subtraction never wraps.
    const std::uint64_t left = in->pos < in->data.size() ? in->data.size() - in->pos : 0;
    const std::uint64_t step = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), left);
    in->pos += step;
    return static_cast<OPJ_OFF_T>(step);
}

// Positions are absolute; seeking to exactly the size is allowed (the end), while negative or
// larger positions fail.
OPJ_BOOL MemSeek(OPJ_OFF_T n, void* user)
{
    auto* in = static_cast<MemoryInput*>(user);
    if (n < 0 || static_cast<std::uint64_t>(n) > in->data.size())
        return OPJ_FALSE;
    in->pos = static_cast<std::uint64_t>(n);
    return OPJ_TRUE;
}

// Scales a component's samples to 8 bits through a precomputed rule.
struct Sampler {
    // Points into the opj image's component buffer and is only valid while that image lives.
    const OPJ_INT32* data = nullptr;
    std::uint32_t w = 0, h = 0, dx = 1, dy = 1; // subsampling relative to the picture
    std::int64_t offset = 0, max = 255;
    bool plain = false; // unsigned 8 bits: no scaling

    // Picture coordinates are divided by the subsampling factor and clamped to the last sample.
    // With dx 2 and w 3, x 5 gives sx 2, so an odd-sized picture still reads a real sample.
    std::uint8_t at(std::uint32_t x, std::uint32_t y) const
    {
        std::uint32_t sx = x / dx, sy = y / dy;
        if (sx >= w)
            sx = w - 1;
        if (sy >= h)
            sy = h - 1;
        std::int64_t v = data[static_cast<std::size_t>(sy) * w + sx];
        if (plain)
            return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        // Signed samples are shifted by half the range, so for 8 signed bits -128..127 becomes
        // 0..255. The rounded scale maps 0..max onto 0..255: at 12 bits, 2048 gives
        // (2048*255+2047)/4095 = 128.
        v += offset;
        v = v < 0 ? 0 : v > max ? max : v;
        return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    }
};

// Missing data, empty components and precisions of 0 or above 31 are refused, so the shifts stay
// inside int64 and max is never zero in at(). The factor is relative to the first component:
// first.dx 1 and comp.dx 2 give 2, and it is never below 1.
bool MakeSampler(const opj_image_comp_t& comp, const opj_image_comp_t& first, Sampler& s)
{
    if (!comp.data || comp.w == 0 || comp.h == 0 || comp.prec == 0 || comp.prec > 31)
        return false;
    s.data = comp.data;
    s.w = comp.w;
    s.h = comp.h;
    s.dx = std::max<std::uint32_t>(1, first.dx ? comp.dx / first.dx : 1);
    s.dy = std::max<std::uint32_t>(1, first.dy ? comp.dy / first.dy : 1);
    s.max = (std::int64_t{1} << comp.prec) - 1;
    s.offset = comp.sgnd ? (std::int64_t{1} << (comp.prec - 1)) : 0;
    s.plain = comp.prec == 8 && !comp.sgnd;
    return true;
}

// Reads a big-endian 32-bit value.
std::uint32_t Be32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The picture size from the code stream's SIZ marker, checked before the
// library reads the header: for a forged size it would first set up every
// tile, which alone can take seconds. Empty when the size is acceptable or
// no SIZ marker is found (the library then decides).
std::string CheckSizeMarker(Bytes data)
{
    // The whole data is searched, so a code stream inside JP2 boxes is found as well as a raw one.
    // At least 24 bytes must follow the match, and f skips the marker pair, Lsiz and Rsiz.
    const std::uint8_t* begin = data.data();
    const std::uint8_t* end = begin + data.size();
    const std::uint8_t* at = std::search(begin, end, kJ2kSignature, kJ2kSignature + 4);
    // SOC, SIZ, Lsiz (2), Rsiz (2), Xsiz, Ysiz, XOsiz, YOsiz (4 each).
    if (at == end || end - at < 4 + 2 + 2 + 16)
        return {};
    const std::uint8_t* f = at + 8;
    const std::uint32_t xsiz = Be32(f), ysiz = Be32(f + 4), xo = Be32(f + 8), yo = Be32(f + 12);
    // A size not beyond its offset would be an empty picture.
    if (xsiz <= xo || ysiz <= yo)
        return kErrCorrupt;
    return lib::CheckSize(static_cast<std::int64_t>(xsiz) - xo, static_cast<std::int64_t>(ysiz) - yo);
}

inline std::uint8_t Clamp255(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

} // namespace

bool SniffJp2(Bytes head) { return IsJp2(head) || IsJ2k(head); }

std::string DecodeJp2(Bytes data, TDib& out, const ProgressFn& progress)
{
    // out is emptied first, so every failure path leaves an empty picture.
    out = TDib{};
    const bool jp2 = IsJp2(data);
    if (!jp2 && !IsJ2k(data))
        return data.size() < 12 ? kErrTruncated : kErrCorrupt;

    if (std::string e = CheckSizeMarker(data); !e.empty())
        return e;

    Messages messages;
    Codec codec(opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec)
        return kErrNoMemory;
    InstallHandlers(codec.get(), messages);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    if (!opj_setup_decoder(codec.get(), &params))
        return kErrCorrupt;
    // Strict mode makes a cut-off code stream fail instead of decoding part of it; failed() then
    // reports it as truncated when the message says so.
    opj_decoder_set_strict_mode(codec.get(), OPJ_TRUE);

    // input is declared before the stream, which keeps its address, so it outlives it.
    MemoryInput input{data};
    Stream stream(opj_stream_create(64 * 1024, OPJ_TRUE));
    if (!stream)
        return kErrNoMemory;
    opj_stream_set_user_data(stream.get(), &input, nullptr);
    opj_stream_set_user_data_length(stream.get(), data.size());
    opj_stream_set_read_function(stream.get(), MemRead);
    opj_stream_set_skip_function(stream.get(), MemSkip);
    opj_stream_set_seek_function(stream.get(), MemSeek);

    // Memory trouble outranks short data, and anything else is reported as corrupt.
    auto failed = [&]() -> std::string {
        out = TDib{};
        if (messages.memory)
            return kErrNoMemory;
        return messages.shortData ? kErrTruncated : kErrCorrupt;
    };

    opj_image_t* raw = nullptr;
    // raw may be set even when reading the header fails, so it is handed to an Image to be
    // destroyed.
    if (!opj_read_header(stream.get(), codec.get(), &raw)) {
        Image discard(raw);
        return failed();
    }
    Image image(raw);
    // The size is checked again from the image's own area, because CheckSizeMarker passes data in
    // which it finds no SIZ marker.
    if (!image || image->numcomps == 0 || image->x1 <= image->x0 || image->y1 <= image->y0)
        return kErrCorrupt;
    if (const std::string e = lib::CheckSize(static_cast<std::int64_t>(image->x1) - image->x0,
                                             static_cast<std::int64_t>(image->y1) - image->y0);
        !e.empty())
        return e;
    // Sampler s[4] below has room for four components only.
    if (image->numcomps > 4)
        return kErrUnsupported;
    Report(progress, 0);
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        return failed();

    // The picture has the size of the first component (the others may be
    // subsampled against it).
    const opj_image_comp_t& first = image->comps[0];
    const std::uint32_t n = image->numcomps;
    // The first component's size can differ from the image area, so it is checked as well before w
    // and h are taken from it.
    if (lib::CheckSize(first.w, first.h).empty() == false)
        return kErrCorrupt;
    const int w = static_cast<int>(first.w), h = static_cast<int>(first.h);
    Sampler s[4];
    for (std::uint32_t i = 0; i < n; ++i)
        if (!MakeSampler(image->comps[i], first, s[i]))
            return kErrCorrupt;
    // If several components are flagged as alpha, the last one wins.
    int alpha = -1;
    for (std::uint32_t i = 0; i < n; ++i)
        if (image->comps[i].alpha)
            alpha = static_cast<int>(i);
    const bool cmyk = image->color_space == OPJ_CLRSPC_CMYK && n == 4;
    const std::uint32_t colourComps = cmyk ? 4 : alpha >= 0 ? n - 1 : n;
    // Unflagged layouts are guessed by count: two components are grey with alpha, four (not CMYK)
    // are RGB with alpha, so s[1] or s[3] becomes the alpha source.
    if (alpha < 0 && !cmyk && (n == 2 || n == 4))
        alpha = static_cast<int>(n) - 1; // grey + alpha, RGB + alpha without channel definitions
    const bool grey = colourComps < 3 && !cmyk;
    const bool ycc = !grey && !cmyk && image->color_space == OPJ_CLRSPC_SYCC;

    Rgb greys[256];
    GreyRamp(greys);
    // Grey pictures get the 256-entry ramp as palette; 24-bit pictures get none.
    if (const std::string e = lib::NewPicture(out, w, h, grey ? 8 : 24, greys, grey ? 256 : 0); !e.empty())
        return e;
    lib::RowProgress rows(progress, h, static_cast<std::int64_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* d = DibRow(out, y);
        const auto uy = static_cast<std::uint32_t>(y);
        for (int x = 0; x < w; ++x) {
            const auto ux = static_cast<std::uint32_t>(x);
            // Without alpha every pixel is opaque.
            const unsigned a = alpha >= 0 ? s[alpha].at(ux, uy) : 255u;
            if (grey) {
                d[x] = lib::OnWhite(s[0].at(ux, uy), a);
                continue;
            }
            int r = s[0].at(ux, uy), g = s[1].at(ux, uy), b = s[2].at(ux, uy);
            if (ycc) {
                // Fixed-point sYCC to RGB with coefficients scaled by 65536 and rounded. Y 100, Cb
                // 128, Cr 228 gives r = 100 + 140 = 240, g = 100 - 71 = 29 and b = 100.
                const int cb = g - 128, cr = b - 128, yy = r;
                r = yy + (91881 * cr + 32768) / 65536;
                g = yy - (22554 * cb + 46802 * cr + 32768) / 65536;
                b = yy + (116130 * cb + 32768) / 65536;
            } else if (cmyk) {
                // The inks are inverted and multiplied by the inverted black, so full cyan (255)
                // gives red 0, and full black gives 0 in every channel.
                const int k = 255 - s[3].at(ux, uy);
                r = (255 - r) * k / 255;
                g = (255 - g) * k / 255;
                b = (255 - b) * k / 255;
            }
            // DIB rows hold blue, green, red; Clamp255 is needed because the sYCC results can
            // leave 0..255.
            d[3 * x] = lib::OnWhite(Clamp255(b), a);
            d[3 * x + 1] = lib::OnWhite(Clamp255(g), a);
            d[3 * x + 2] = lib::OnWhite(Clamp255(r), a);
        }
        rows.Rows(y + 1);
    }
    return {};
}

namespace {

struct FileOutput {
    std::FILE* file;
    int error = 0;
};

OPJ_SIZE_T FileWrite(void* buffer, OPJ_SIZE_T n, void* user)
{
    auto* out = static_cast<FileOutput*>(user);
    const std::size_t written = std::fwrite(buffer, 1, n, out->file);
    if (written != n) {
        if (!out->error)
            out->error = errno ? errno : EIO;
        return static_cast<OPJ_SIZE_T>(-1);
    }
    return written;
}

OPJ_OFF_T FileSkip(OPJ_OFF_T n, void* user)
{
    auto* out = static_cast<FileOutput*>(user);
    if (fseeko(out->file, n, SEEK_CUR) != 0) {
        out->error = errno ? errno : EIO;
        return -1;
    }
    return n;
}

OPJ_BOOL FileSeek(OPJ_OFF_T n, void* user)
{
    auto* out = static_cast<FileOutput*>(user);
    if (fseeko(out->file, n, SEEK_SET) != 0) {
        out->error = errno ? errno : EIO;
        return OPJ_FALSE;
    }
    return OPJ_TRUE;
}

} // namespace

std::string EncodeJp2(const TDib& dib, const std::string& path, const EncodeOptions& options)
{
    const int w = DibWidth(dib), h = DibHeight(dib);
    // Pictures of 8 bits or fewer with a grey palette become one component; all others become
    // three.
    const bool grey = DibBitCount(dib) <= 8 && HasGreyPalette(dib);
    const int comps = grey ? 1 : 3;

    opj_image_cmptparm_t parms[3]{};
    for (int i = 0; i < comps; ++i) {
        parms[i].dx = parms[i].dy = 1;
        parms[i].w = static_cast<OPJ_UINT32>(w);
        parms[i].h = static_cast<OPJ_UINT32>(h);
        parms[i].prec = 8;
        parms[i].sgnd = 0;
    }
    Image image(opj_image_create(static_cast<OPJ_UINT32>(comps), parms, grey ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB));
    if (!image)
        return kErrNoMemory;
    image->x0 = image->y0 = 0;
    image->x1 = static_cast<OPJ_UINT32>(w);
    image->y1 = static_cast<OPJ_UINT32>(h);

    // Sized for three samples per pixel, so the same buffer serves the grey case, which uses w
    // bytes.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        if (grey) {
            lib::RowToGrey(dib, y, row.data());
            for (int x = 0; x < w; ++x)
                image->comps[0].data[base + x] = row[x];
        } else {
            lib::RowToRgb(dib, y, row.data());
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    image->comps[c].data[base + x] = row[3 * x + c];
        }
    }
    Report(options.progress, 20);

    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    // The value is a divisor of the compression ratio: 100 gives a ratio of 10, about a tenth of
    // the raw size. At 1000 the reversible wavelet with rate 0 keeps every bit.
    const int quality = std::clamp(options.jpeg2000Rate, 1, 1000);
    params.tcp_numlayers = 1;
    params.cp_disto_alloc = 1;
    if (quality >= 1000) {
        params.irreversible = 0;
        params.tcp_rates[0] = 0; // every bit kept
    } else {
        params.irreversible = 1;
        params.tcp_rates[0] = 1000.0f / static_cast<float>(quality);
    }
    // With three components the multiple-component colour transform is switched on.
    params.tcp_mct = comps == 3 ? 1 : 0;
    // The smallest resolution level must still hold a pixel.
    int levels = 1;
    // Levels grow while the shorter side halved that often still holds a pixel, up to 6. A shorter
    // side of 20 stops at 5 because 20>>5 is 0, and a side of 1 keeps one level.
    while (levels < 6 && (std::min(w, h) >> levels) >= 1)
        ++levels;
    params.numresolution = levels;

    Messages messages;
    Codec codec(opj_create_compress(OPJ_CODEC_JP2));
    if (!codec)
        return kErrNoMemory;
    InstallHandlers(codec.get(), messages);
    if (!opj_setup_encoder(codec.get(), &params, image.get()))
        return kErrCannotWrite;

    // The file is opened only after the encoder accepted its setup, so a refused setup leaves no
    // file behind.
    lib::OutFile file(path);
    if (!file.get())
        return file.openError();
    FileOutput output{file.get()};
    // 1 MiB buffer; OPJ_FALSE makes this an output stream.
    Stream stream(opj_stream_create(1 << 20, OPJ_FALSE));
    if (!stream)
        return kErrNoMemory;
    opj_stream_set_user_data(stream.get(), &output, nullptr);
    opj_stream_set_write_function(stream.get(), FileWrite);
    opj_stream_set_skip_function(stream.get(), FileSkip);
    opj_stream_set_seek_function(stream.get(), FileSeek);

    const bool ok = opj_start_compress(codec.get(), image.get(), stream.get()) && opj_encode(codec.get(), stream.get()) &&
                    opj_end_compress(codec.get(), stream.get());
    // This must come before output.error is read, because the flush can still fail in FileWrite
    // and record an errno.
    stream.reset(); // flushes what the stream still holds
    // A write error wins over the library's own failure text.
    if (output.error)
        return lib::WriteErrorText(output.error);
    if (!ok)
        return messages.memory ? kErrNoMemory : kErrCannotWrite;
    Report(options.progress, 100);
    // Close can still fail, and its text is the result.
    return file.Close();
}

} // namespace tapetra::codecs

#include "jpeg.h"

#include "errors.h"
#include "lib_support.h"
#include "raster/picture/depth_convert.h"
#include "raster/picture/standard_palettes.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

// jpeglib.h first: it decides which of jerror.h's codes exist.
#include <jpeglib.h>

#include <jerror.h>

namespace tapetra::codecs {

namespace {

// A progressive file may carry any number of scans, and every scan walks
// over the whole picture: a small forged file could keep us busy for hours.
// Real files have a dozen or so.
constexpr int kMaxScans = 1000;

// libjpeg's error manager, extended by the jump back into our code and the
// text for the user. Texts are constants: nothing may throw inside libjpeg.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    const char* text = nullptr;
    bool truncated = false;
};

const char* TextFor(const ErrorManager& err, int code)
{
    if (err.text)
        return err.text;
    if (err.truncated)
        return kErrTruncated;
    switch (code) {
    case JERR_OUT_OF_MEMORY:
    case JERR_VIRTUAL_BUG:
        return kErrNoMemory;
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
        return kErrTooLarge;
    case JERR_CONVERSION_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_ARITH_NOTIMPL:
    case JERR_NO_ARITH_TABLE:
        return kErrUnsupported;
    case JERR_FILE_WRITE:
        return lib::WriteErrorText(errno);
    default:
        return kErrCorrupt;
    }
}

bool PastEnd(j_common_ptr cinfo);

[[noreturn]] void OnError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (PastEnd(cinfo))
        err->truncated = true;
    err->text = TextFor(*err, err->pub.msg_code);
    std::longjmp(err->jump, 1);
}

// Warnings that mean the picture data is damaged end the read; harmless
// ones (extra bytes between markers, unknown JFIF versions) are ignored.
void OnMessage(j_common_ptr cinfo, int level)
{
    if (level != -1)
        return;
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    switch (err->pub.msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_JPEG_EOF:
        err->text = PastEnd(cinfo) ? kErrTruncated : kErrCorrupt;
        std::longjmp(err->jump, 1);
    default:
        break;
    }
}

void Silent(j_common_ptr) {}

ErrorManager* InstallErrors(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.pub.output_message = Silent;
    return &err;
}

// The whole file in memory as libjpeg's data source, and the scan limit.
struct MemorySource {
    jpeg_source_mgr pub;
    JOCTET eoi[2] = {0xFF, JPEG_EOI};
    int pastEnd = 0; // how often libjpeg asked for data beyond the file
    jpeg_progress_mgr scanLimit;
};

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr cinfo)
{
    // Asked for more than the file holds: hand out an end marker, as a file
    // that lacks only its end marker is still whole. Whether picture data
    // was missing shows in the decoder's warning about the premature end of
    // a data segment, and in files of several scans by this flag.
    auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
    if (++src->pastEnd > 16) {
        reinterpret_cast<ErrorManager*>(cinfo->err)->truncated = true;
        ERREXIT(cinfo, JERR_INPUT_EOF);
    }
    src->pub.next_input_byte = src->eoi;
    src->pub.bytes_in_buffer = 2;
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
    if (count <= 0)
        return;
    if (static_cast<std::size_t>(count) > src->pub.bytes_in_buffer) {
        // Skipping beyond the end: what follows is the end marker.
        src->pub.bytes_in_buffer = 0;
        FillInput(cinfo);
        return;
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

bool PastEnd(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor) {
        const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        return d->src && reinterpret_cast<const MemorySource*>(d->src)->pastEnd > 0;
    }
    return false;
}

void CheckScans(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) {
        reinterpret_cast<ErrorManager*>(cinfo->err)->text = kErrCorrupt;
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
    }
}

// CMYK samples to blue, green, red. Adobe's programs store the inks
// inverted (255 = no ink), the others plainly.
void CmykToBgr(const JSAMPLE* cmyk, std::uint8_t* bgr, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

// Attaches the file in memory and reads the header up to the first scan.
// Runs under libjpeg's error jump. Returns the error text, nullptr when the
// header describes a picture we can make.
const char* ReadHeader(jpeg_decompress_struct& cinfo, MemorySource& src, Bytes data)
{
    jpeg_create_decompress(&cinfo);
    src.pub.init_source = InitSource;
    src.pub.fill_input_buffer = FillInput;
    src.pub.skip_input_data = SkipInput;
    src.pub.resync_to_restart = jpeg_resync_to_restart;
    src.pub.term_source = TermSource;
    src.pub.next_input_byte = data.data();
    src.pub.bytes_in_buffer = data.size();
    cinfo.src = &src.pub;
    src.scanLimit.progress_monitor = CheckScans;
    cinfo.progress = &src.scanLimit;

    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return kErrCorrupt;
    if (!lib::CheckSize(cinfo.image_width, cinfo.image_height).empty())
        return lib::CheckSize(cinfo.image_width, cinfo.image_height) == kErrTooLarge ? kErrTooLarge : kErrCorrupt;
    return nullptr;
}

// The picture a file becomes: grey files 8-bit with a grey palette, CMYK
// and YCCK converted by us from the inks, everything else 24-bit.
struct OutputForm {
    int bits = 24;
    bool cmyk = false;
};

OutputForm ChooseOutput(jpeg_decompress_struct& cinfo)
{
    OutputForm form;
    if (cinfo.num_components == 1) {
        cinfo.out_color_space = JCS_GRAYSCALE;
        form.bits = 8;
    } else if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        cinfo.out_color_space = JCS_CMYK;
        form.cmyk = true;
    } else {
        cinfo.out_color_space = JCS_EXT_BGR;
    }
    return form;
}

// After jpeg_start_decompress: whether libjpeg delivers what was asked for.
bool OutputAsAsked(const jpeg_decompress_struct& cinfo, const OutputForm& form)
{
    return cinfo.output_width == cinfo.image_width && cinfo.output_height == cinfo.image_height &&
           cinfo.output_components == (form.bits == 8 ? 1 : form.cmyk ? 4 : 3);
}

// Runs under libjpeg's error jump: no object with a destructor may be alive
// here while libjpeg runs.
const char* ReadPicture(jpeg_decompress_struct& cinfo, ErrorManager& err, MemorySource& src, Bytes data, TDib& out,
                        const ProgressFn& progress)
{
    if (setjmp(err.jump))
        return err.text ? err.text : kErrCorrupt;

    const char* error = ReadHeader(cinfo, src, data);
    if (error)
        return error;
    const bool multipleScans = jpeg_has_multiple_scans(&cinfo);
    const OutputForm form = ChooseOutput(cinfo);
    const int bits = form.bits;
    const bool cmyk = form.cmyk;
    jpeg_start_decompress(&cinfo);
    if (!OutputAsAsked(cinfo, form))
        return kErrCorrupt;
    const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);

    Rgb greys[256];
    GreyRamp(greys);
    if (!lib::NewPicture(out, w, h, bits, greys, bits == 8 ? 256 : 0).empty())
        return kErrNoMemory;

    lib::RowProgress rows(progress, h, static_cast<std::int64_t>(w) * h);
    if (cmyk) {
        JSAMPARRAY buffer = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                       static_cast<JDIMENSION>(w) * 4, 1);
        const bool inverted = cinfo.saw_Adobe_marker;
        while (cinfo.output_scanline < cinfo.output_height) {
            const int y = static_cast<int>(cinfo.output_scanline);
            if (jpeg_read_scanlines(&cinfo, buffer, 1) != 1)
                return kErrCorrupt;
            CmykToBgr(buffer[0], DibRow(out, y), w, inverted);
            rows.Rows(y + 1);
        }
    } else {
        // Straight into the picture's rows, several at a time.
        JSAMPROW rowPointers[16];
        while (cinfo.output_scanline < cinfo.output_height) {
            const int y = static_cast<int>(cinfo.output_scanline);
            const int n = h - y < 16 ? h - y : 16;
            for (int i = 0; i < n; ++i)
                rowPointers[i] = DibRow(out, y + i);
            if (jpeg_read_scanlines(&cinfo, rowPointers, static_cast<JDIMENSION>(n)) == 0)
                return kErrCorrupt;
            rows.Rows(cinfo.output_scanline);
        }
    }
    jpeg_finish_decompress(&cinfo);
    // In a file of several scans the missing ones leave no trace but the
    // end that came too early.
    if (src.pastEnd > 0 && multipleScans)
        return kErrTruncated;
    return nullptr;
}

} // namespace

bool SniffJpeg(Bytes head) { return head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF; }

std::string DecodeJpeg(Bytes data, TDib& out, const ProgressFn& progress)
{
    out = TDib{};
    if (data.size() < 4)
        return SniffJpeg(data) || data.size() < 3 ? kErrTruncated : kErrCorrupt;
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    cinfo.err = &InstallErrors(err)->pub;
    MemorySource src{};
    const char* error = ReadPicture(cinfo, err, src, data, out, progress);
    jpeg_destroy_decompress(&cinfo);
    if (error) {
        out = TDib{};
        return error;
    }
    return {};
}

namespace {

// Layouts whose rows libjpeg can skip and give back unchanged: no
// subsampling (grey, colour, CMYK), and the usual 4:2:2 and 4:2:0 of colour
// files. Others (4:4:0, 4:1:1, odd factors) are rare enough to be decoded
// whole: in some of them a skip that starts inside a group of rows hands back
// the wrong rows.
bool SamplableLayout(const jpeg_decompress_struct& cinfo)
{
    if (cinfo.arith_code)
        return false; // arithmetic coding is rare: such files are read whole
    const jpeg_component_info* c = cinfo.comp_info;
    bool allOne = true;
    for (int i = 0; i < cinfo.num_components; ++i)
        allOne = allOne && c[i].h_samp_factor == 1 && c[i].v_samp_factor == 1;
    if (allOne)
        return true;
    if (cinfo.num_components != 3)
        return false;
    for (int i = 1; i < 3; ++i)
        if (c[i].h_samp_factor != 1 || c[i].v_samp_factor != 1)
            return false;
    return c[0].h_samp_factor == 2 && (c[0].v_samp_factor == 1 || c[0].v_samp_factor == 2);
}

bool ValidSampling(const JpegSampling& s, int width, int height)
{
    int last = 0;
    for (const int r : s.rows) {
        if (r < last || r >= height)
            return false;
        last = r;
    }
    for (const int c : s.columns)
        if (c < 0 || c >= width)
            return false;
    return true;
}

// Runs under libjpeg's error jump, like ReadPicture.
const char* ReadSampled(jpeg_decompress_struct& cinfo, ErrorManager& err, MemorySource& src, Bytes data,
                        const JpegSampleChoice& choose, JpegSampling& sampling, SampledJpeg& result, TDib& out)
{
    if (setjmp(err.jump))
        return err.text ? err.text : kErrCorrupt;
    if (const char* error = ReadHeader(cinfo, src, data))
        return error;
    const OutputForm form = ChooseOutput(cinfo);
    const int w = static_cast<int>(cinfo.image_width), h = static_cast<int>(cinfo.image_height);
    result.width = w;
    result.height = h;
    result.bits = form.bits;
    if (!SamplableLayout(cinfo)) {
        result.wholeNeeded = true;
        return nullptr;
    }
    bool wanted = false;
    try {
        wanted = choose(w, h, form.bits, sampling);
    } catch (...) {
        return kErrNoMemory;
    }
    if (!wanted || sampling.rows.empty() || sampling.columns.empty())
        return nullptr;
    if (!ValidSampling(sampling, w, h))
        return kErrUnsupported;

    const bool multipleScans = jpeg_has_multiple_scans(&cinfo);
    jpeg_start_decompress(&cinfo);
    if (!OutputAsAsked(cinfo, form))
        return kErrCorrupt;
    const int outW = static_cast<int>(sampling.columns.size()), outH = static_cast<int>(sampling.rows.size());
    Rgb greys[256];
    GreyRamp(greys);
    if (!lib::NewPicture(out, outW, outH, form.bits, greys, form.bits == 8 ? 256 : 0).empty())
        return kErrNoMemory;
    JSAMPARRAY line = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 static_cast<JDIMENSION>(w) * cinfo.output_components, 1);
    const bool inverted = cinfo.saw_Adobe_marker;
    const int* columns = sampling.columns.data();
    int lastRow = -1;
    for (int j = 0; j < outH; ++j) {
        std::uint8_t* dst = DibRow(out, j);
        const int r = sampling.rows[static_cast<std::size_t>(j)];
        if (r == lastRow) {
            std::memcpy(dst, DibRow(out, j - 1), static_cast<std::size_t>(out.Stride));
            continue;
        }
        if (static_cast<JDIMENSION>(r) > cinfo.output_scanline)
            jpeg_skip_scanlines(&cinfo, static_cast<JDIMENSION>(r) - cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, line, 1) != 1)
            return kErrCorrupt;
        const JSAMPLE* in = line[0];
        if (form.bits == 8) {
            for (int i = 0; i < outW; ++i)
                dst[i] = in[columns[i]];
        } else if (form.cmyk) {
            for (int i = 0; i < outW; ++i)
                CmykToBgr(in + 4 * columns[i], dst + 3 * i, 1, inverted);
        } else {
            for (int i = 0; i < outW; ++i) {
                const JSAMPLE* p = in + 3 * columns[i];
                dst[3 * i] = p[0];
                dst[3 * i + 1] = p[1];
                dst[3 * i + 2] = p[2];
            }
        }
        lastRow = r;
    }
    // The rest of the picture is read too, so that damage or a cut below the
    // last row kept fails as it does in a whole read (skipping to the very
    // end would leave the last rows' data unread).
    if (cinfo.output_scanline < cinfo.output_height) {
        if (cinfo.output_scanline + 1 < cinfo.output_height)
            jpeg_skip_scanlines(&cinfo, cinfo.output_height - 1 - cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, line, 1) != 1)
            return kErrCorrupt;
    }
    jpeg_finish_decompress(&cinfo);
    if (src.pastEnd > 0 && multipleScans)
        return kErrTruncated;
    return nullptr;
}

} // namespace

SampledJpeg DecodeJpegSampled(Bytes data, const JpegSampleChoice& choose, TDib& out)
{
    out = TDib{};
    SampledJpeg result;
    if (data.size() < 4) {
        result.error = SniffJpeg(data) || data.size() < 3 ? kErrTruncated : kErrCorrupt;
        return result;
    }
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    cinfo.err = &InstallErrors(err)->pub;
    MemorySource src{};
    JpegSampling sampling;
    const char* error = ReadSampled(cinfo, err, src, data, choose, sampling, result, out);
    jpeg_destroy_decompress(&cinfo);
    if (error) {
        out = TDib{};
        result.error = error;
    }
    return result;
}

namespace {

const char* WritePicture(jpeg_compress_struct& cinfo, ErrorManager& err, std::FILE* file, const TDib& dib,
                         const EncodeOptions& options)
{
    if (setjmp(err.jump))
        return err.text ? err.text : kErrCannotWrite;

    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    const int w = DibWidth(dib), h = DibHeight(dib), bits = DibBitCount(dib);
    const bool grey = bits <= 8 && HasGreyPalette(dib);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    int quality = options.jpegQuality;
    quality = quality < 1 ? 1 : quality > 99 ? 99 : quality;
    jpeg_set_quality(&cinfo, quality, TRUE);
    const auto xppm = dib.Info->bmiHeader.biXPelsPerMeter, yppm = dib.Info->bmiHeader.biYPelsPerMeter;
    if (xppm > 0 && yppm > 0 && xppm / 100 <= 65535 && yppm / 100 <= 65535) {
        cinfo.density_unit = 2; // dots per centimetre
        cinfo.X_density = static_cast<UINT16>((xppm + 50) / 100);
        cinfo.Y_density = static_cast<UINT16>((yppm + 50) / 100);
    }
    jpeg_start_compress(&cinfo, TRUE);

    lib::RowProgress rows(options.progress, h, static_cast<std::int64_t>(w) * h);
    if (bits == 24) {
        JSAMPROW rowPointers[16];
        while (cinfo.next_scanline < cinfo.image_height) {
            const int y = static_cast<int>(cinfo.next_scanline);
            const int n = h - y < 16 ? h - y : 16;
            for (int i = 0; i < n; ++i)
                rowPointers[i] = DibRow(dib, y + i);
            jpeg_write_scanlines(&cinfo, rowPointers, static_cast<JDIMENSION>(n));
            rows.Rows(cinfo.next_scanline);
        }
    } else {
        JSAMPARRAY buffer = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                       static_cast<JDIMENSION>(w) * 3, 1);
        for (int y = 0; y < h; ++y) {
            if (grey)
                lib::RowToGrey(dib, y, buffer[0]);
            else
                lib::RowToBgr(dib, y, buffer[0]);
            jpeg_write_scanlines(&cinfo, buffer, 1);
            rows.Rows(y + 1);
        }
    }
    jpeg_finish_compress(&cinfo);
    return nullptr;
}

} // namespace

std::string EncodeJpeg(const TDib& dib, const std::string& path, const EncodeOptions& options)
{
    lib::OutFile file(path);
    if (!file.get())
        return file.openError();
    jpeg_compress_struct cinfo{};
    ErrorManager err;
    cinfo.err = &InstallErrors(err)->pub;
    const char* error = WritePicture(cinfo, err, file.get(), dib, options);
    jpeg_destroy_compress(&cinfo);
    if (error)
        return error;
    return file.Close();
}

namespace {

// libjpeg's destination: a buffer that goes to the sink whenever it is full.
struct SinkDestination {
    jpeg_destination_mgr pub;
    const JpegSink* sink;
    JOCTET buffer[1 << 16];
};

void InitSink(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<SinkDestination*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = sizeof dest->buffer;
}

boolean EmptySink(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<SinkDestination*>(cinfo->dest);
    // The whole buffer, whatever free_in_buffer says (libjpeg's rule).
    if (!(*dest->sink)(dest->buffer, sizeof dest->buffer))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = sizeof dest->buffer;
    return TRUE;
}

void TermSink(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<SinkDestination*>(cinfo->dest);
    const std::size_t used = sizeof dest->buffer - dest->pub.free_in_buffer;
    if (used > 0 && !(*dest->sink)(dest->buffer, used))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

// Runs under libjpeg's error jump, like WritePicture.
const char* WriteRows(jpeg_compress_struct& cinfo, ErrorManager& err, SinkDestination& dest, int width, int height,
                      int components, int quality, const JpegRowSource& row)
{
    if (setjmp(err.jump))
        return err.text ? err.text : kErrCannotWrite;
    jpeg_create_compress(&cinfo);
    dest.pub.init_destination = InitSink;
    dest.pub.empty_output_buffer = EmptySink;
    dest.pub.term_destination = TermSink;
    cinfo.dest = &dest.pub;
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality < 1 ? 1 : quality > 99 ? 99 : quality, TRUE);
    cinfo.write_JFIF_header = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg only reads the samples; its interface is older than const.
        JSAMPROW line = const_cast<JSAMPROW>(row(static_cast<int>(cinfo.next_scanline)));
        if (!line)
            return kErrCannotWrite;
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    return nullptr;
}

} // namespace

std::string EncodeJpegRows(int width, int height, int components, int quality, const JpegRowSource& row,
                           const JpegSink& sink)
{
    if (width < 1 || height < 1 || width > 65500 || height > 65500 || (components != 1 && components != 3))
        return kErrUnsupported;
    jpeg_compress_struct cinfo{};
    ErrorManager err;
    cinfo.err = &InstallErrors(err)->pub;
    auto dest = std::make_unique<SinkDestination>();
    dest->sink = &sink;
    const char* error = WriteRows(cinfo, err, *dest, width, height, components, quality, row);
    jpeg_destroy_compress(&cinfo);
    return error ? error : std::string();
}

} // namespace tapetra::codecs

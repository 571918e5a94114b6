// Small files of every codec for the hostile-input tests: written by our
// encoders (all depths, every variant they write) and, where the tools are
// there, by netpbm and ImageMagick. Each sample says how many bytes at its
// end a reader may do without; the structure walkers below find them from
// the formats' own descriptions, not from our readers.
#pragma once

#include "codec_support.h"
#include "support/codec_pictures.h"

#include <cstring>
#include <utility>

namespace tapetra::codectest {

struct Sample {
    std::string name;
    std::string codec;
    ByteVec data;
    // Bytes at the end that a reader may do without (it must then give the
    // whole picture); SIZE_MAX when any cut may still read as the whole.
    std::size_t optionalTail;
    bool ours; // written by our encoder
};

inline std::uint32_t GetBe16(const ByteVec& d, std::size_t at) { return (d[at] << 8) | d[at + 1]; }
inline std::uint32_t GetBe32(const ByteVec& d, std::size_t at)
{
    return (static_cast<std::uint32_t>(d[at]) << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3];
}
inline void PutBe16(ByteVec& d, std::size_t at, unsigned v)
{
    d[at] = static_cast<std::uint8_t>(v >> 8);
    d[at + 1] = static_cast<std::uint8_t>(v);
}
inline void PutBe32(ByteVec& d, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// GIF: where the first image's descriptor starts and where its data ends
// (after the block terminator); both 0 when the file has no such image.
struct GifImage {
    std::size_t descriptor = 0, end = 0;
};
inline GifImage FirstGifImage(const ByteVec& d)
{
    auto skipSubBlocks = [&d](std::size_t pos) {
        while (pos < d.size() && d[pos] != 0)
            pos += d[pos] + 1u;
        return pos + 1;
    };
    if (d.size() < 13)
        return {};
    std::size_t pos = 13;
    if (d[10] & 0x80) // global colour table
        pos += 3u << ((d[10] & 7) + 1);
    while (pos < d.size()) {
        if (d[pos] == 0x21) { // extension: label, then sub-blocks
            pos = skipSubBlocks(pos + 2);
            continue;
        }
        if (d[pos] != 0x2C || pos + 10 > d.size())
            return {};
        const std::size_t descriptor = pos;
        pos += 10;
        if (d[descriptor + 9] & 0x80) // local colour table
            pos += 3u << ((d[descriptor + 9] & 7) + 1);
        const std::size_t end = skipSubBlocks(pos + 1); // LZW code size, then the data
        return end <= d.size() ? GifImage{descriptor, end} : GifImage{};
    }
    return {};
}

// PNG: the end of the last IDAT chunk (its CRC included); 0 without one.
inline std::size_t PngImageDataEnd(const ByteVec& d)
{
    std::size_t pos = 8, end = 0;
    while (pos + 12 <= d.size()) {
        const std::size_t next = pos + 12 + GetBe32(d, pos);
        if (next > d.size())
            break;
        if (std::memcmp(&d[pos + 4], "IDAT", 4) == 0)
            end = next;
        pos = next;
    }
    return end;
}

// JPEG: the offsets of the markers of one kind (0xC0 baseline frame, 0xC2
// progressive frame, 0xDA start of scan …), walking the segments and
// stepping over entropy-coded data, where 0xFF is followed by 0 or a
// restart marker.
inline std::vector<std::size_t> JpegMarkers(const ByteVec& d, std::uint8_t kind)
{
    std::vector<std::size_t> found;
    std::size_t pos = 2;
    while (pos + 4 <= d.size() && d[pos] == 0xFF) {
        const std::uint8_t marker = d[pos + 1];
        if (marker == 0xFF) {
            ++pos; // fill byte
            continue;
        }
        if (marker == kind)
            found.push_back(pos);
        if (marker == 0xD9)
            break;
        pos += 2 + GetBe16(d, pos + 2);
        if (marker != 0xDA)
            continue;
        while (pos + 1 < d.size() && !(d[pos] == 0xFF && d[pos + 1] != 0 && (d[pos + 1] < 0xD0 || d[pos + 1] > 0xD7)))
            ++pos;
    }
    return found;
}

// JPEG 2000: the code stream inside a JP2 file (the contents of its jp2c
// box); empty when there is none.
inline ByteVec Jp2CodeStream(const ByteVec& d)
{
    std::size_t pos = 0;
    while (pos + 8 <= d.size()) {
        std::uint64_t length = GetBe32(d, pos);
        std::size_t header = 8;
        if (length == 1 && pos + 16 <= d.size()) {
            length = (std::uint64_t{GetBe32(d, pos + 8)} << 32) | GetBe32(d, pos + 12);
            header = 16;
        } else if (length == 0) {
            length = d.size() - pos;
        }
        if (length < header || length > d.size() - pos)
            return {};
        if (std::memcmp(&d[pos + 4], "jp2c", 4) == 0)
            return ByteVec(d.begin() + static_cast<std::ptrdiff_t>(pos + header),
                           d.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += static_cast<std::size_t>(length);
    }
    return {};
}

// What a reader of the system's libraries may do without at the end of a
// file: GIF the trailer and any later frames, PNG the chunks after the
// image data, a JPEG of one scan its end marker. A JPEG of several scans
// needs its end to tell that no scan is missing; TIFF and JPEG 2000 need
// every byte.
inline std::size_t LibraryTail(const std::string& codec, const ByteVec& d)
{
    if (codec == "GIF")
        return d.size() - FirstGifImage(d).end;
    if (codec == "PNG")
        return d.size() - PngImageDataEnd(d);
    if (codec == "JPEG") {
        const bool endMarker = d.size() >= 2 && d[d.size() - 2] == 0xFF && d.back() == 0xD9;
        return endMarker && JpegMarkers(d, 0xDA).size() == 1 ? 2 : 0;
    }
    return 0;
}

inline bool IsOwnCodec(const std::string& name)
{
    for (const codecs::CodecEntry& c : codecs::OwnCodecs())
        if (name == c.name)
            return true;
    return false;
}

// A grey picture as a P5 file.
inline ByteVec PgmBytes(const RgbImage& img)
{
    const std::string head = "P5\n" + std::to_string(img.w) + " " + std::to_string(img.h) + "\n255\n";
    ByteVec d(head.begin(), head.end());
    for (std::size_t i = 0; i < img.rgb.size(); i += 3)
        d.push_back(img.rgb[i]);
    return d;
}

inline std::vector<Sample> MakeSamples()
{
    std::vector<Sample> out;
    TempDir dir;
    // Our own codecs at every depth.
    for (const char* codec : {"BMP", "RLE", "PCX", "TGA", "IFF"})
        for (int bits : {1, 4, 8, 24}) {
            const std::string path = dir.file("ours");
            if (!Encode(codec, TestPicture(19, 7, bits, 5, true), path).empty())
                continue;
            ByteVec d = ReadBytes(path);
            std::size_t tail = 0;
            if (std::string(codec) == "BMP") // the last row's padding
                tail = static_cast<std::size_t>(DibRowBytes(19, bits) - (19 * bits + 7) / 8);
            if (std::string(codec) == "TGA")
                tail = 26; // the footer
            if (std::string(codec) == "IFF")
                tail = 1; // the pad byte after an odd BODY
            out.push_back({std::string("ours ") + codec + " " + std::to_string(bits), codec, std::move(d), tail, true});
        }

    // The library codecs through our encoders: every depth, TIFF with and
    // without LZW, JPEG 2000 as a JP2 file and as a bare code stream.
    struct Ours {
        std::string name;
        const char* codec;
        TDib picture;
        codecs::EncodeOptions options;
    };
    codecs::EncodeOptions defaults, uncompressed;
    uncompressed.tiffLzw = false;
    std::vector<Ours> ours;
    for (int bits : {1, 4, 8, 24}) {
        const std::string b = std::to_string(bits);
        ours.push_back({std::string("GIF ") + b, "GIF", TestPicture(19, 7, bits, 5, true), defaults});
        ours.push_back({std::string("PNG ") + b, "PNG", TestPicture(19, 7, bits, 5, true), defaults});
        ours.push_back({std::string("TIFF LZW ") + b, "TIFF", TestPicture(19, 7, bits, 5, true), defaults});
        ours.push_back({std::string("TIFF plain ") + b, "TIFF", TestPicture(19, 7, bits, 5, true), uncompressed});
    }
    ours.push_back({"JPEG colour", "JPEG", TestPicture(19, 7, 24, 5), defaults});
    ours.push_back({"JPEG grey", "JPEG", test::GreyPicture(19, 7, 8), defaults});
    ours.push_back({"JP2 colour", "JPEG 2000", TestPicture(19, 7, 24, 5), defaults});
    ours.push_back({"JP2 grey", "JPEG 2000", test::GreyPicture(19, 7, 8), defaults});
    for (const Ours& o : ours) {
        const std::string path = dir.file("ours");
        if (!Encode(o.codec, o.picture, path, o.options).empty())
            continue;
        ByteVec d = ReadBytes(path);
        const std::size_t tail = LibraryTail(o.codec, d);
        if (o.name == "JP2 colour") {
            ByteVec stream = Jp2CodeStream(d);
            if (!stream.empty())
                out.push_back({"ours JP2 code stream", o.codec, std::move(stream), 0, true});
        }
        out.push_back({"ours " + o.name, o.codec, std::move(d), tail, true});
    }

    // The peers' variants.
    const TDib src = TestPicture(19, 7, 24, 5, true);
    WriteBytes(dir.file("src.ppm"), PpmBytes(ColoursOf(src)));
    WriteBytes(dir.file("grey.pgm"), PgmBytes(ColoursOf(test::GreyPicture(19, 7, 8))));
    const std::string src2 = dir.file("src2.ppm");
    WriteBytes(src2, PpmBytes(ColoursOf(TestPicture(19, 7, 1, 6))));
    RunCommand("ppmtopgm " + src2 + " | pgmtopbm -threshold > " + src2 + ".pbm");
    const struct {
        const char* codec;
        const char* tool;
        std::string command;
    } peers[] = {
        {"BMP", "convert", "convert SRC -type Palette -compress RLE bmp3:OUT"},
        {"BMP", "convert", "convert SRC -define bmp:subtype=RGB565 bmp:OUT"},
        {"BMP", "convert", "convert SRC -alpha set -channel A -fx i/w +channel bmp:OUT"},
        {"BMP", "ppmtobmp", "ppmtobmp -os2 -bpp=8 SRC > OUT"},
        {"PCX", "ppmtopcx", "ppmtopcx -packed SRC > OUT"},
        {"PCX", "ppmtopcx", "ppmtopcx -planes=4 SRC > OUT"},
        {"PCX", "ppmtopcx", "ppmtopcx SRC2 > OUT"},
        {"TGA", "ppmtotga", "ppmtotga -cmap SRC > OUT"},
        {"TGA", "convert", "convert SRC -compress RLE tga:OUT"},
        {"TGA", "convert", "convert SRC -alpha set -channel A -fx i/w +channel -compress RLE tga:OUT"},
        {"IFF", "ppmtoilbm", "ppmtoilbm -ham6 SRC > OUT"},
        {"IFF", "ppmtoilbm", "ppmtoilbm -nocompress SRC > OUT"},
        {"IFF", "ppmtoilbm", "ppmtoilbm -maskfile SRC2.pbm SRC > OUT"},
        {"GIF", "pamtogif", "pamtogif SRC > OUT"},
        {"GIF", "pamtogif", "pamtogif -interlace SRC > OUT"},
        {"GIF", "convert", "convert SRC SRC2 gif:OUT"},
        {"JPEG", "pnmtojpeg", "pnmtojpeg SRC > OUT"},
        {"JPEG", "pnmtojpeg", "pnmtojpeg --progressive SRC > OUT"},
        {"JPEG", "pnmtojpeg", "pnmtojpeg --restart=1 SRC > OUT"},
        {"JPEG", "pnmtojpeg", "pnmtojpeg GREY > OUT"},
        {"JPEG", "convert", "convert SRC -interlace Plane jpeg:OUT"},
        {"JPEG", "convert", "convert SRC -colorspace CMYK jpeg:OUT"},
        {"PNG", "pnmtopng", "pnmtopng SRC > OUT"},
        {"PNG", "pnmtopng", "pnmtopng -force -interlace SRC > OUT"},
        {"PNG", "pnmtopng", "pnmtopng GREY > OUT"},
        {"PNG", "convert", "convert SRC -alpha set -channel A -fx i/w +channel png:OUT"},
        {"TIFF", "pnmtotiff", "pnmtotiff SRC > OUT"},
        {"TIFF", "pnmtotiff", "pnmtotiff -miniswhite GREY > OUT"},
        {"TIFF", "convert", "convert SRC -compress lzw -define tiff:tile-geometry=16x16 tif:OUT"},
        {"TIFF", "convert", "convert SRC -interlace plane tif:OUT"},
        {"TIFF", "convert", "convert SRC -compress zip -define tiff:predictor=2 tif:OUT"},
        {"TIFF", "convert", "convert SRC -define tiff:endian=msb tif:OUT"},
        {"JPEG 2000", "convert", "convert SRC jp2:OUT"},
        {"JPEG 2000", "convert", "convert SRC j2k:OUT"},
    };
    for (const auto& p : peers) {
        if (!HaveTool(p.tool))
            continue;
        std::string cmd = p.command;
        const std::string file = dir.file("peer");
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"SRC2", src2},
                                         {"SRC", dir.file("src.ppm")}, {"GREY", dir.file("grey.pgm")},
                                         {"OUT", file}})
            for (std::size_t at; (at = cmd.find(key)) != std::string::npos;)
                cmd.replace(at, key.size(), value);
        if (!RunCommand(cmd))
            continue;
        ByteVec d = ReadBytes(file);
        // Our own readers may take any cut of a peer's file that still holds
        // the whole picture; the libraries' rules are known.
        const std::size_t tail = IsOwnCodec(p.codec) ? SIZE_MAX : LibraryTail(p.codec, d);
        out.push_back({p.command, p.codec, std::move(d), tail, false});
    }
    return out;
}

inline const std::vector<Sample>& AllSamples()
{
    static const std::vector<Sample> samples = MakeSamples();
    return samples;
}

inline const Sample* FindSample(const std::string& name)
{
    for (const Sample& s : AllSamples())
        if (s.name == name)
            return &s;
    return nullptr;
}

} // namespace tapetra::codectest

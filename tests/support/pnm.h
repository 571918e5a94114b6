// Reading and writing the netpbm formats, the common ground with the tools
// the codec tests compare against.
#pragma once

#include "raster/picture/rastra.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tapetra::test {

// A picture as red, green, blue bytes per pixel, rows from the top.
struct RgbImage {
    // A default-made image, with zero width and height, is what every failed parse or read
    // returns.
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    // The buffer must hold exactly three bytes per pixel; a 2 x 3 image needs 18 bytes.
    bool valid() const { return width > 0 && height > 0 && rgb.size() == static_cast<std::size_t>(width) * height * 3; }
    // Callers must keep x in 0..width-1 and y in 0..height-1.
    const std::uint8_t* at(int x, int y) const { return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
};

// Parses P1 ... P6 and maxval up to 65535 (scaled to 8 bits, rounded).
inline RgbImage ParsePnm(const std::vector<std::uint8_t>& bytes)
{
    // Stays empty, and so invalid, on every early return below.
    RgbImage img;
    std::size_t pos = 0;
    // A comment runs from '#' up to its newline; the loop then steps over that newline as white
    // space.
    auto skip = [&] {
        while (pos < bytes.size()) {
            if (bytes[pos] == '#')
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
            else if (std::isspace(bytes[pos]))
                ++pos;
            else
                break;
        }
    };
    // Returns 0 when no digit follows, so a missing width, height or maxval fails the header check
    // below.
    auto number = [&] {
        skip();
        long v = 0;
        while (pos < bytes.size() && std::isdigit(bytes[pos]))
            v = v * 10 + (bytes[pos++] - '0');
        return v;
    };
    if (bytes.size() < 3 || bytes[0] != 'P')
        return img;
    const char kind = static_cast<char>(bytes[1]);
    pos = 2;
    const long w = number(), h = number();
    // P1 and P4 carry no maxval field in their header, so 1 stands in for it.
    const long maxval = (kind == '1' || kind == '4') ? 1 : number();
    if (w <= 0 || h <= 0 || maxval <= 0 || maxval > 65535 || w > 65535 || h > 65535)
        return img;
    // Plain formats do not depend on this step, because number() skips white space anyway.
    ++pos; // the single white space before raw data
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    // Zero-filled, so data that ends early leaves the remaining pixels black.
    img.rgb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, std::uint8_t{0});
    // With a maxval above 255, each sample takes two bytes, high byte first.
    const bool wide = maxval > 255;
    // Rounds to the nearest 8-bit value: with maxval 1023, a sample of 512 gives (130560 + 511) /
    // 1023 = 128; with maxval 1, a sample of 1 gives 255.
    auto scale = [&](long v) { return static_cast<std::uint8_t>((v * 255 + maxval / 2) / maxval); };
    // Yields 0 once the data runs out.
    auto raw = [&]() -> long {
        if (wide) {
            if (pos + 1 >= bytes.size())
                return 0;
            const long v = (bytes[pos] << 8) | bytes[pos + 1];
            pos += 2;
            return v;
        }
        return pos < bytes.size() ? bytes[pos++] : 0;
    };
    for (long y = 0; y < h; ++y) {
        // P4 rows are packed bits, so each row's start is kept for indexing by byte.
        std::size_t rowStart = pos;
        for (long x = 0; x < w; ++x) {
            std::uint8_t* p = img.rgb.data() + (static_cast<std::size_t>(y) * w + x) * 3;
            switch (kind) {
            case '1': {
                skip();
                // Each pixel is a single '1' (black) or '0' character, with or without white space
                // between them.
                const bool black = pos < bytes.size() && bytes[pos++] == '1';
                p[0] = p[1] = p[2] = black ? 0 : 255;
                break;
            }
            case '2':
                p[0] = p[1] = p[2] = scale(number());
                break;
            case '3':
                p[0] = scale(number());
                p[1] = scale(number());
                p[2] = scale(number());
                break;
            case '4': {
                // Eight pixels per byte, highest bit first: for x = 10, byte 1 of the row is read,
                // shifted right by 5.
                const std::size_t i = rowStart + static_cast<std::size_t>(x / 8);
                const bool black = i < bytes.size() && ((bytes[i] >> (7 - x % 8)) & 1);
                p[0] = p[1] = p[2] = black ? 0 : 255;
                break;
            }
            case '5':
                p[0] = p[1] = p[2] = scale(raw());
                break;
            case '6':
                p[0] = scale(raw());
                p[1] = scale(raw());
                p[2] = scale(raw());
                break;
            default:
                // An unknown kind is only noticed here, after the header has been read.
                return RgbImage{};
            }
        }
        // Rows are padded to whole bytes, so a row 10 pixels wide takes 2 bytes.
        if (kind == '4')
            pos = rowStart + static_cast<std::size_t>((w + 7) / 8);
    }
    return img;
}

// A missing or unreadable file gives no bytes, and so an invalid image.
inline RgbImage ReadPnm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParsePnm(bytes);
}

// The colours of a picture as an RgbImage.
inline RgbImage ToRgb(const TDib& dib)
{
    RgbImage img;
    // A picture without pixels gives an invalid image.
    if (!dib.Bits)
        return img;
    img.width = DibWidth(dib);
    img.height = DibHeight(dib);
    img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
    // Depths up to 8 bits store indices into the colour table rather than colours.
    const bool palette = DibBitCount(dib) <= 8;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint32_t v = getpixel(dib, x, y);
            std::uint8_t* p = img.rgb.data() + (static_cast<std::size_t>(y) * img.width + x) * 3;
            if (palette) {
                const RGBQUAD& q = dib.Info->bmiColors[v];
                p[0] = q.rgbRed;
                p[1] = q.rgbGreen;
                p[2] = q.rgbBlue;
            } else {
                // For deeper pictures, getpixel returns a colour value that is split with the RGB
                // macros.
                p[0] = static_cast<std::uint8_t>(GetRValue(v));
                p[1] = static_cast<std::uint8_t>(GetGValue(v));
                p[2] = static_cast<std::uint8_t>(GetBValue(v));
            }
        }
    return img;
}

// Writes a PPM (P6) of an RgbImage, or a PGM (P5) when `grey` (red channel).
inline void WritePnm(const std::string& path, const RgbImage& img, bool grey = false)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Samples are written with maxval 255, one byte each.
    out << (grey ? "P5\n" : "P6\n") << img.width << ' ' << img.height << "\n255\n";
    if (grey) {
        // Takes every third byte, the red sample of each pixel.
        for (std::size_t i = 0; i < img.rgb.size(); i += 3)
            out.put(static_cast<char>(img.rgb[i]));
    } else {
        out.write(reinterpret_cast<const char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
    }
}

// Largest difference of any sample between two images (-1 when the sizes differ).
inline int MaxDifference(const RgbImage& a, const RgbImage& b)
{
    // -1 keeps a size mismatch apart from a difference of 0.
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size())
        return -1;
    int worst = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        // Each difference is in 0..255.
        const int d = a.rgb[i] > b.rgb[i] ? a.rgb[i] - b.rgb[i] : b.rgb[i] - a.rgb[i];
        if (d > worst)
            worst = d;
    }
    return worst;
}

// Mean absolute difference per sample.
inline double MeanDifference(const RgbImage& a, const RgbImage& b)
{
    // 1e9 is far above any real mean, which is at most 255, so a mismatch or an empty image fails
    // any tolerance check.
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return 1e9;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
        sum += a.rgb[i] > b.rgb[i] ? a.rgb[i] - b.rgb[i] : b.rgb[i] - a.rgb[i];
    return sum / static_cast<double>(a.rgb.size());
}

} // namespace tapetra::test

// Wide versions of the colour operations' inner loops for processors with
// AVX-512 byte permutes (VBMI), chosen at run time. Each function works on
// whole blocks of 64 pixels (or 64 bytes) from the start of a run and
// returns how many it did; the caller finishes the rest with the plain loop.
// The results are the same bytes as the plain loops give.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tapetra::ops::simd {

// True when the processor has AVX-512 BW and VBMI.
bool Available();

// p[i] = table[p[i]]; returns the bytes done.
std::size_t MapBytes(std::uint8_t* p, std::size_t n, const std::uint8_t* table);
// Blue, green, red bytes through their tables; returns the pixels done.
std::size_t MapPixels(std::uint8_t* p, std::size_t pixels, const std::uint8_t* red, const std::uint8_t* green,
                      const std::uint8_t* blue);
// Luminance (30 R + 59 G + 11 B) div 100 into all three channels.
std::size_t Grayscale(std::uint8_t* p, std::size_t pixels);
// Lowers `low` and raises `high` to the smallest and largest luminance
// (30 R + 59 G + 11 B) div 100 of the pixels; returns the pixels looked at.
std::size_t LuminanceRange(const std::uint8_t* p, std::size_t pixels, int& low, int& high);
// Inverts pixels whose R + G + B >= limit (0 … 766).
std::size_t Solar(std::uint8_t* p, std::size_t pixels, int limit);
// Per luminance: white[y] / black[y] are 0xFF where the pixel becomes white
// or black; otherwise every channel goes through `middle`.
std::size_t HighMidShadow(std::uint8_t* p, std::size_t pixels, const std::uint8_t* white, const std::uint8_t* black,
                          const std::uint8_t* middle);
// The colour of the separately truncated luminance yr[R] + yg[G] + yb[B]
// (at most 254) from the tables red, green, blue.
std::size_t Colorize(std::uint8_t* p, std::size_t pixels, const std::uint8_t* yr, const std::uint8_t* yg,
                     const std::uint8_t* yb, const std::uint8_t* red, const std::uint8_t* green,
                     const std::uint8_t* blue);

} // namespace tapetra::ops::simd

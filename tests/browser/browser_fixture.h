// Folders of pictures for the browser tests, a whole scan run without a
// window, and a reader of the cache file written here, field by field and
// independently of the program's own reader.
#pragma once

#include "browser/browser_model.h"
#include "raster/files/dibfile.h"
#include "raster/base/thread_pool.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tapetra::test {

inline void SavePicture(const std::string& path, const TDib& dib, int type = kFileTypeAuto)
{
    std::string error;
    ASSERT_EQ(SaveDib(dib, path, type, {}, &error), 1) << path << ": " << error;
}

// One visit of a folder as the window makes it, without the window.
struct Visit {
    std::vector<std::string> log;
    std::vector<BrowserEntry> entries;
};

inline Visit VisitFolder(const std::string& folder, int workers = 2)
{
    ThreadPool pool(workers);
    Visit v;
    BrowserModel model([&](const std::string& line) { v.log.push_back(line); });
    model.StartScan(folder, pool, {});
    for (int guard = 0; guard < 100000; ++guard) {
        const BrowserModel::Step step = model.WaitNext();
        if (step == BrowserModel::Step::Finished || step == BrowserModel::Step::Nothing)
            break;
    }
    model.ScanDone();
    v.entries = model.Entries();
    return v;
}

// prefix + number + suffix ("p3.bmp"), built by appending.
inline std::string Numbered(const char* prefix, int i, const char* suffix)
{
    std::string name = prefix;
    name += std::to_string(i);
    name += suffix;
    return name;
}

inline std::vector<std::string> Names(const std::vector<BrowserEntry>& entries)
{
    std::vector<std::string> names;
    for (const BrowserEntry& e : entries)
        names.push_back(e.name);
    return names;
}

// The cache file as its layout describes it, read byte by byte.
struct RawCacheEntry {
    std::string name;        // the bytes before the terminator
    bool paddedWithZeros = true;
    std::int32_t record[8];  // bits, thumb w, thumb h, w, h, colours, KB, check
    std::uint32_t blockSize;
    // BITMAPINFOHEADER fields
    std::uint32_t biSize;
    std::int32_t biWidth, biHeight;
    std::uint16_t biPlanes, biBitCount;
    std::uint32_t biCompression, biSizeImage;
    std::vector<std::uint8_t> colorTable, pixels;
};
struct RawCache {
    bool complete = false; // every field there and nothing after the last entry
    std::uint16_t magic = 0;
    std::int32_t count = 0;
    std::vector<RawCacheEntry> entries;
};

inline RawCache ReadCacheRaw(const std::string& path)
{
    const std::vector<std::uint8_t> b = ReadBytes(path);
    RawCache c;
    std::size_t at = 0;
    auto have = [&](std::size_t n) { return at + n <= b.size(); };
    auto u16 = [&] {
        const std::uint16_t v = static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
        at += 2;
        return v;
    };
    auto u32 = [&] {
        const std::uint32_t v = static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
                                (static_cast<std::uint32_t>(b[at + 2]) << 16) |
                                (static_cast<std::uint32_t>(b[at + 3]) << 24);
        at += 4;
        return v;
    };
    if (!have(6))
        return c;
    c.magic = u16();
    c.count = static_cast<std::int32_t>(u32());
    for (std::int32_t i = 0; i < c.count; ++i) {
        if (!have(261 + 32 + 4 + 40))
            return c;
        RawCacheEntry e;
        const std::size_t nameStart = at;
        std::size_t end = nameStart;
        while (end < nameStart + 261 && b[end] != 0)
            ++end;
        e.name.assign(b.begin() + static_cast<std::ptrdiff_t>(nameStart), b.begin() + static_cast<std::ptrdiff_t>(end));
        for (std::size_t k = end; k < nameStart + 261; ++k)
            e.paddedWithZeros = e.paddedWithZeros && b[k] == 0;
        at = nameStart + 261;
        for (std::int32_t& f : e.record)
            f = static_cast<std::int32_t>(u32());
        e.blockSize = u32();
        const std::size_t blockStart = at;
        e.biSize = u32();
        e.biWidth = static_cast<std::int32_t>(u32());
        e.biHeight = static_cast<std::int32_t>(u32());
        e.biPlanes = u16();
        e.biBitCount = u16();
        e.biCompression = u32();
        e.biSizeImage = u32();
        at = blockStart + 40;
        const std::size_t table = e.biBitCount <= 8 ? 4u << e.biBitCount : 0u;
        if (!have(table + e.biSizeImage))
            return c;
        e.colorTable.assign(b.begin() + static_cast<std::ptrdiff_t>(at),
                            b.begin() + static_cast<std::ptrdiff_t>(at + table));
        at += table;
        e.pixels.assign(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + e.biSizeImage));
        at += e.biSizeImage;
        c.entries.push_back(std::move(e));
    }
    c.complete = at == b.size();
    return c;
}

} // namespace tapetra::test

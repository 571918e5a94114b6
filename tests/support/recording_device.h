// A software device that records the transfer calls it receives and can be
// told to refuse any of them, for testing which path the drawing code takes.
#pragma once

#include "raster/device/bitmap_device.h"

#include <cstring>
#include <string>
#include <vector>

namespace tapetra::test {

// One entry per call received, in the order of the calls.
struct TransferCall {
    std::string name;
    // For SetDIBitsToDevice and SetDIBits, sw and sh hold startScan and numScans. For
    // CreateCompatibleBitmap, w and h are the bitmap's size.
    int x, y, w, h, sx, sy, sw, sh;
    int bits = 0;           // depth of the DIB handed over
    int dibW = 0, dibH = 0; // its size
};

// Each override first records the call, then either reports failure as its flag says or forwards
// to BitmapDevice, so a refused call still appears in calls.
class RecordingDevice : public BitmapDevice {
public:
    using BitmapDevice::BitmapDevice;

    std::vector<TransferCall> calls;
    bool failStretchDIBits = false;
    bool failSetDIBitsToDevice = false;
    bool failCreateBitmap = false;
    bool failSetDIBits = false;
    bool failStretchBlt = false;
    // Overwrite every row handed to SetDIBitsToDevice after drawing it, so a
    // caller that sends the same buffer again without refilling it shows up.
    bool scribbleOnRows = false;

    // Counts the recorded calls with exactly this name.
    int count(const std::string& name) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c.name == name;
        return n;
    }

    int StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                      const BITMAPINFO* info, unsigned usage, std::uint32_t rop) override
    {
        calls.push_back({"StretchDIBits", x, y, w, h, sx, sy, sw, sh, info->bmiHeader.biBitCount,
                         info->bmiHeader.biWidth, info->bmiHeader.biHeight});
        // Each refusal uses its own call's failure value: GDI_ERROR here, 0 from
        // SetDIBitsToDevice, nullptr from CreateCompatibleBitmap, and false from SetDIBits and
        // StretchBlt.
        if (failStretchDIBits)
            return GDI_ERROR;
        return BitmapDevice::StretchDIBits(x, y, w, h, sx, sy, sw, sh, bits, info, usage, rop);
    }

    int SetDIBitsToDevice(int x, int y, int w, int h, int sx, int sy, int startScan, int numScans, const void* bits,
                          const BITMAPINFO* info, unsigned usage) override
    {
        calls.push_back({"SetDIBitsToDevice", x, y, w, h, sx, sy, startScan, numScans, info->bmiHeader.biBitCount,
                         info->bmiHeader.biWidth, info->bmiHeader.biHeight});
        if (failSetDIBitsToDevice)
            return 0;
        const int r = BitmapDevice::SetDIBitsToDevice(x, y, w, h, sx, sy, startScan, numScans, bits, info, usage);
        // Only DIBs one row high are overwritten, after BitmapDevice has drawn them. The byte
        // count comes from the destination width: w = 10 at 24 bits gives (240 + 7) / 8 = 30
        // bytes.
        if (scribbleOnRows && info->bmiHeader.biHeight == 1)
            std::memset(const_cast<void*>(bits), 0xEE, (static_cast<std::size_t>(w) * info->bmiHeader.biBitCount + 7) / 8);
        return r;
    }

    std::unique_ptr<DeviceBitmap> CreateCompatibleBitmap(int w, int h) override
    {
        // The record carries no depth or DIB size, so bits, dibW and dibH stay 0.
        calls.push_back({"CreateCompatibleBitmap", 0, 0, w, h, 0, 0, 0, 0});
        if (failCreateBitmap)
            return nullptr;
        return BitmapDevice::CreateCompatibleBitmap(w, h);
    }

    bool SetDIBits(DeviceBitmap& bitmap, int startScan, int numScans, const void* bits, const BITMAPINFO* info,
                   unsigned usage) override
    {
        // Only startScan, numScans and the depth are recorded; the DIB's size stays 0.
        calls.push_back({"SetDIBits", 0, 0, 0, 0, 0, 0, startScan, numScans, info->bmiHeader.biBitCount});
        if (failSetDIBits)
            return false;
        return BitmapDevice::SetDIBits(bitmap, startScan, numScans, bits, info, usage);
    }

    bool StretchBlt(int x, int y, int w, int h, const DeviceBitmap& source, int sx, int sy, int sw, int sh,
                    std::uint32_t rop) override
    {
        calls.push_back({"StretchBlt", x, y, w, h, sx, sy, sw, sh});
        if (failStretchBlt)
            return false;
        return BitmapDevice::StretchBlt(x, y, w, h, source, sx, sy, sw, sh, rop);
    }
};

// By default all four transfer capabilities are set; other DeviceCaps fields keep their defaults.
inline DeviceCaps CapsFor(Technology t, std::uint32_t rasterCaps = RC_BITBLT | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB)
{
    DeviceCaps c;
    c.technology = t;
    c.rasterCaps = rasterCaps;
    return c;
}

} // namespace tapetra::test

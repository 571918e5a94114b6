// DrawDib's row routine on the software device, and the cost of fresh picture
// memory with and without huge pages.
#include "bench_util.h"
#include "raster/device/bitmap_device.h"
#include "raster/picture/demo_picture.h"
#include "raster/device/drawdib.h"
#include "raster/picture/pixel_memory.h"
#include "raster/picture/rastra.h"

#include <sys/mman.h>

#include <cstdio>
#include <string>

using namespace tapetra;

namespace {

// Scales the whole picture into a fresh w x h 24-bit page through the software device and prints
// throughput per destination pixel; for 2480 x 3508 (8,699,840 pixels) at 20 ms that is about 435
// MPix/s and 1.3 GB/s of written bytes.
void scaleCase(const TDib& picture, int w, int h, double memcpyBps)
{
    TDib page;
    newdib(page, w, h, 24, nullptr, 0);
    BitmapDevice dc(page);
    // One call outside the timing, so the page's first-touch cost stays out of the best of seven.
    DrawDib(dc, 0, 0, w, h, picture, 0, 0, DibWidth(picture), DibHeight(picture), false, SRCCOPY, true, nullptr);
    const double t = bench::BestOf(7, [&] {
        DrawDib(dc, 0, 0, w, h, picture, 0, 0, DibWidth(picture), DibHeight(picture), false, SRCCOPY, true, nullptr);
    });
    const double pixels = static_cast<double>(w) * h;
    // Three bytes per pixel of the 24-bit destination, counted against the memcpy bandwidth of the
    // source picture's size.
    const double bytesPerSecond = 3.0 * pixels / t;
    const std::string what = "DrawDib 6000x4000 -> " + std::to_string(w) + "x" + std::to_string(h);
    bench::Row(what, "tapetra", pixels / t / 1e6, "MPix/s", std::to_string(t * 1e3) + " ms");
    bench::Row(what, "tapetra", bytesPerSecond / memcpyBps, "x memcpy", "destination bytes/s over memcpy bytes/s");
}

// Allocates and touches `bytes` once: with the picture allocator (huge pages)
// or with a plain anonymous mapping in 4 KiB pages.
double firstTouch(std::size_t bytes, bool huge)
{
    return bench::BestOf(5, [&] {
        // The block is released at the end of each run, so every run allocates and faults in its
        // memory anew.
        if (huge) {
            PixelBlock block(bytes);
            // Writing one byte every 4096 bytes touches each 4 KiB page exactly once, so the time
            // is the page faults and zeroing rather than the writes.
            for (std::size_t i = 0; i < bytes; i += 4096)
                block.data()[i] = 1;
        } else {
            void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            // Asks the kernel not to back this mapping with transparent huge pages, so it stays in
            // 4 KiB pages for the comparison.
            madvise(p, bytes, MADV_NOHUGEPAGE);
            auto* b = static_cast<unsigned char*>(p);
            for (std::size_t i = 0; i < bytes; i += 4096)
                b[i] = 1;
            // Unmapped on every run so the next run pays its faults again.
            munmap(p, bytes);
        }
    });
}

} // namespace

int main()
{
    const TDib picture = MakeDemoPicture(6000, 4000);
    if (!picture.Bits) {
        std::fprintf(stderr, "cannot allocate the test picture\n");
        return 1;
    }
    const std::size_t pictureBytes = DibImageSize(picture);
    const double memcpyBps = bench::MemcpyBandwidth(pictureBytes);
    bench::Row("memcpy of 72 MB", "libc", memcpyBps / 1e9, "GB/s", "reference for the rows below");
    // Two downscales of the same picture, to a large and a small destination, since the cost per
    // pixel can differ with the scale factor.
    scaleCase(picture, 2480, 3508, memcpyBps);
    scaleCase(picture, 600, 400, memcpyBps);

    // Both kinds are timed on the picture's own byte count, so the two rows compare directly.
    const double hugeT = firstTouch(pictureBytes, true);
    const double smallT = firstTouch(pictureBytes, false);
    bench::Row("allocate + first touch of 72 MB", "newdib (huge)", pictureBytes / hugeT / 1e9, "GB/s",
               std::to_string(hugeT * 1e3) + " ms");
    bench::Row("allocate + first touch of 72 MB", "4 KiB pages", pictureBytes / smallT / 1e9, "GB/s",
               std::to_string(smallT * 1e3) + " ms");
    return 0;
}

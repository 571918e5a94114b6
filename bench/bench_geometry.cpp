// The geometry and effects on a 6000 x 4000 24-bit picture, in-process,
// against one memcpy of the picture: a quarter turn moves every pixel once
// and should cost no more than three copies.
#include "bench_util.h"
#include "operations/effects.h"
#include "operations/geometry.h"
#include "raster/base/thread_pool.h"
#include "raster/picture/demo_picture.h"
#include "raster/picture/rastra.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace tapetra;

int main(int argc, char** argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    const TDib picture = MakeDemoPicture(6000, 4000);
    TDib work;
    newdib(work, 6000, 4000, 24, nullptr, 0);
    if (!picture.Bits || !work.Bits) {
        std::fprintf(stderr, "cannot allocate the test pictures\n");
        return 1;
    }
    const std::size_t bytes = DibImageSize(picture);
    const double copy = bench::BestOf(5, [&] {
        std::memcpy(work.Bits, picture.Bits, bytes);
        asm volatile("" ::"r"(work.Bits) : "memory");
    });
    bench::Row("memcpy of the 6000x4000 picture (72 MB)", "libc", copy * 1e3, "ms", "reference");
    // A turn writes a new picture, whose fresh pages cost as well.
    const double fresh = bench::BestOf(5, [&] {
        TDib out;
        newdib(out, 6000, 4000, 24, nullptr, 0);
        std::memcpy(out.Bits, picture.Bits, bytes);
        asm volatile("" ::"r"(out.Bits) : "memory");
    });
    bench::Row("memcpy into a new 6000x4000 picture", "libc", fresh * 1e3, "ms",
               std::to_string(fresh / copy).substr(0, 4) + " x memcpy");
    const int threads = SharedThreadPool().Workers();

    struct Case {
        std::string name;
        std::function<void()> op; // works on `work`, a copy of the picture
        bool quarterTurn;
    };
    const std::vector<Case> cases = {
        {"RotLeft", [&] { RotLeft(work); }, true},
        {"RotRight", [&] { RotRight(work); }, true},
        {"Rot180", [&] { Rot180(work); }, false},
        {"FlipH (in place)", [&] { FlipH(work); }, false},
        {"FlipV (in place)", [&] { FlipV(work); }, false},
        {"Resize 2x bilinear", [&] { Resize(work, 12000, 8000, true); }, false},
        {"Resize 1/4 nearest", [&] { Resize(work, 1500, 1000, false); }, false},
        {"DibRotxxx 30 degrees", [&] { DibRotxxx(work, false, 30.0, RGB(255, 255, 255)); }, false},
        {"MosaikEffekt 4x4", [&] { MosaikEffekt(work, 4, 4); }, false},
        {"DelNoise 50", [&] { DelNoise(work, 50); }, false},
        {"Woelben 1.4 both", [&] { Woelben(work, picture, true, true, 1.4); }, false},
        {"Perspektive 50 horizontal", [&] { Perspektive(work, picture, 50, true, true, RGB(255, 255, 255)); }, false},
    };
    for (const Case& c : cases) {
        if (!only.empty() && c.name.find(only) == std::string::npos)
            continue;
        double best = 1e300;
        for (int i = 0; i < 7; ++i) {
            std::memcpy(work.Bits, picture.Bits, bytes);
            best = std::min(best, bench::BestOf(1, c.op));
        }
        // A turn returns a new picture, so it is also set against the copy
        // into a new picture, which pays for the same fresh pages.
        bench::Row(c.name + " (in-process)", "tapetra", best * 1e3, "ms",
                   std::to_string(best / copy).substr(0, 4) + " x memcpy, " +
                       (c.quarterTurn ? std::to_string(best / fresh).substr(0, 4) + " x memcpy into a new picture, "
                                      : std::string()) +
                       std::to_string(threads) + " threads" + (c.quarterTurn ? "; target <= 3" : ""));
    }
    return 0;
}

// Inputs the fuzzers found troublesome, kept so that they stay harmless.
#include "raster/files/codecs/errors.h"
#include "raster/files/dibfile.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

TEST(FuzzRegressions, EveryKeptInputLoadsOrFailsCleanly)
{
    const std::filesystem::path folder(TAPETRA_FUZZ_REGRESSIONS);
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<std::uint8_t> bytes = ReadBytes(entry.path().string());
        TDib dib;
        OpenDibFromMemory(dib, bytes, 0);
        if (!dib.Bits) {
            EXPECT_GE(DibErrorText(dib).size(), 6u);
        }
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

TEST(FuzzRegressions, ManyTinyTilesOfAnOversizedPictureAreRefused)
{
    // A code stream of 13 x 524288 pixels in 13 x 9 tiles: refused by its
    // size before the library sets up its 58000 tiles.
    const std::vector<std::uint8_t> bytes =
        ReadBytes((std::filesystem::path(TAPETRA_FUZZ_REGRESSIONS) / "jp2-many-tiles-oversized.j2k").string());
    TDib dib;
    OpenDibFromMemory(dib, bytes, 0);
    EXPECT_EQ(dib.Bits, nullptr);
    EXPECT_EQ(DibErrorText(dib), codecs::kErrTooLarge);
}

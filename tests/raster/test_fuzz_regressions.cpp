// Inputs the fuzzers found troublesome, kept as files so that they stay
// harmless. A file is named after the fuzz target that found it,
// "<target>-<what it did>.<extension>" (iff-… for fuzz_iff, jp2-… for
// fuzz_jp2); it is read by that target's codec and by OpenDib as a whole.
#include "raster/codecs/codec_support.h"
#include "raster/files/codecs/errors.h"
#include "raster/files/dibfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace tapetra;
using namespace tapetra::codectest;

namespace {

// The codec each fuzz target of a single reader runs (see fuzz/).
const std::map<std::string, std::string> kCodecOfTarget{
    {"bmp", "BMP"}, {"pcx", "PCX"}, {"tga", "TGA"},   {"iff", "IFF"},        {"gif", "GIF"},
    {"jpeg", "JPEG"}, {"png", "PNG"}, {"tiff", "TIFF"}, {"jp2", "JPEG 2000"},
};

std::filesystem::path Folder() { return TAPETRA_FUZZ_REGRESSIONS; }

} // namespace

TEST(FuzzRegressions, EveryKeptInputReadsSoundlyOrFailsCleanly)
{
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const auto codec = kCodecOfTarget.find(name.substr(0, name.find('-')));
        ASSERT_NE(codec, kCodecOfTarget.end()) << "the name does not start with a fuzz target's name";
        const ByteVec bytes = ReadBytes(entry.path().string());

        const Decoded direct = Decode(codec->second, bytes);
        EXPECT_TRUE(direct.error.empty() ? SoundPicture(direct) : FailedCleanly(direct)) << codec->second;

        Decoded opened;
        OpenDibFromMemory(opened.dib, bytes, 0);
        if (opened.dib.Bits) {
            EXPECT_TRUE(SoundPicture(opened)) << "OpenDib";
        } else {
            EXPECT_GE(DibErrorText(opened.dib).size(), 6u) << "OpenDib";
        }
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

TEST(FuzzRegressions, ManyTinyTilesOfAnOversizedPictureAreRefused)
{
    // A code stream of 13 x 524288 pixels in 13 x 9 tiles: refused by its
    // size before the library sets up its 58000 tiles.
    const ByteVec bytes = ReadBytes((Folder() / "jp2-many-tiles-oversized.j2k").string());
    TDib dib;
    OpenDibFromMemory(dib, bytes, 0);
    EXPECT_EQ(dib.Bits, nullptr);
    EXPECT_EQ(DibErrorText(dib), codecs::kErrTooLarge);
}

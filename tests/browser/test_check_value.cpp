// The check value: xxHash64 as xxhsum computes it, folded to 32 bits and
// never 0, computed while the file is read in 64 KB blocks.
#include "browser_fixture.h"

#include "browser/check_value.h"

#include <cstdio>
#include <random>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Fills n bytes from a Mersenne Twister seeded with seed, keeping the low 8 bits of each draw, so
// every run of a test sees the same data.
std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> b(n);
    for (auto& v : b)
        v = static_cast<std::uint8_t>(gen());
    return b;
}

// Hashes the whole buffer in a single Add; the other tests compare their results against this
// one-piece value.
std::uint64_t HashOf(const std::vector<std::uint8_t>& b)
{
    CheckSum s;
    s.Add(b.data(), b.size());
    return s.Hash64();
}

} // namespace

TEST(CheckValue, AgreesWithXxhsumForEveryTailLength)
{
    REQUIRE_TOOL("xxhsum");
    TempDir dir;
    // Lengths around the 32-byte stripes and the 8-, 4- and 1-byte tails.
    for (const std::size_t n : {0u, 1u, 3u, 4u, 7u, 8u, 15u, 31u, 32u, 33u, 63u, 64u, 100u, 1000u, 65536u, 200003u}) {
        // Seeding with the length gives each length its own data, and that data stays the same
        // between runs.
        const auto bytes = RandomBytes(n, static_cast<unsigned>(n));
        WriteBytes(dir / "f", bytes);
        // -H1 makes xxhsum print the 64-bit xxHash as hex digits, followed by the file name.
        ASSERT_EQ(Shell("xxhsum -H1 " + Q(dir / "f") + " > " + Q(dir / "h")), 0);
        unsigned long long expected = 0;
        const auto text = ReadBytes(dir / "h");
        // %llx reads the hex digits and stops at the space before the name; anything other than
        // exactly one conversion fails the case.
        ASSERT_EQ(std::sscanf(std::string(text.begin(), text.end()).c_str(), "%llx", &expected), 1);
        EXPECT_EQ(HashOf(bytes), expected) << n << " bytes";
    }
}

TEST(CheckValue, PiecesGiveTheSameValueAsTheWhole)
{
    const auto bytes = RandomBytes(70001, 5);
    const std::uint64_t whole = HashOf(bytes);
    // 70001 is a multiple of none of these sizes, so each run ends on a short piece; with 4096
    // that is 17 whole pieces and then 369 bytes.
    for (const std::size_t piece : {1u, 5u, 31u, 32u, 33u, 4096u, 65536u}) {
        CheckSum s;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            s.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(s.Hash64(), whole) << piece;
    }
}

TEST(CheckValue, FoldedToThirtyTwoBitsNeverZeroAndChangedByAnyByte)
{
    auto bytes = RandomBytes(5000, 9);
    CheckSum s;
    s.Add(bytes.data(), bytes.size());
    const std::uint64_t h = s.Hash64();
    // The fold XORs the upper half onto the lower half and keeps 32 bits.
    EXPECT_EQ(s.Value(), static_cast<std::uint32_t>(h ^ (h >> 32)));
    EXPECT_NE(CheckSum().Value(), 0u); // the empty file too
    // One flipped bit must change the folded value as well as the hash.
    bytes[4321] ^= 1;
    CheckSum t;
    t.Add(bytes.data(), bytes.size());
    EXPECT_NE(t.Value(), s.Value());
}

TEST(CheckValue, FileIsReadOnceInBlocksWithRisingProgress)
{
    TempDir dir;
    // 196708 bytes take four reads of 65536: after the first three reads, 65536, 131072 and 196608
    // bytes are 33.3, 66.6 and 99.9 percent, cut to 33, 66 and 99.
    const auto bytes = RandomBytes(65536 * 3 + 100, 3);
    WriteBytes(dir / "pic.bin", bytes);
    ReadBuffer buffer;
    std::vector<int> progress;
    const CheckedFile f = ReadFileChecked(dir / "pic.bin", buffer, [&](int p) { progress.push_back(p); });
    EXPECT_TRUE(f.error.empty());
    ASSERT_EQ(f.size, bytes.size());
    EXPECT_EQ(std::memcmp(buffer.data(), bytes.data(), bytes.size()), 0);
    CheckSum s;
    s.Add(bytes.data(), bytes.size());
    EXPECT_EQ(f.check, s.Value());
    // One report per block: 33, 66, 99 and 100 percent.
    EXPECT_EQ(progress, (std::vector<int>{33, 66, 99, 100}));

    // The buffer is reused for a smaller file.
    WriteText(dir / "small", "abc");
    const CheckedFile g = ReadFileChecked(dir / "small", buffer, {});
    EXPECT_EQ(g.size, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), 3), "abc");

    EXPECT_EQ(ReadFileChecked(dir / "missing", buffer, {}).error, "Datei nicht gefunden");
    // A directory exists but cannot be read as a file, so it gets a different text from a missing
    // path.
    EXPECT_EQ(ReadFileChecked(dir.path(), buffer, {}).error, "Datei kann nicht gelesen werden");
    WriteText(dir / "empty", "");
    // An empty file is no error: its size is 0 and its check value is that of no bytes, which is
    // still non-zero.
    const CheckedFile e = ReadFileChecked(dir / "empty", buffer, {});
    EXPECT_TRUE(e.error.empty());
    EXPECT_EQ(e.size, 0u);
    EXPECT_NE(e.check, 0u);
}

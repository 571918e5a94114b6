/*
 * Packs data into one zlib stream by cutting it into blocks that are deflated independently and
 * then joined behind a two-byte header and ahead of an Adler-32 trailer. PackZlibInBlocks sets the
 * block bounds and runs PackBlock for each block through ForRowBands. Each run writes only its own
 * Packed entry, indexed by block. Progress from every block goes into one atomic counter, but only
 * the calling thread passes it on.
 */
#include "zlib_blocks.h"

#include "raster/base/row_bands.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <thread>

namespace tapetra::codecs {

namespace {

// Blocks this large keep the cost of the joins (a new block header each)
// far below a thousandth of the packed data.
constexpr std::size_t kBlockBytes = std::size_t{6} << 20;
constexpr std::size_t kWindow = 32768;
// Data is fetched and checksummed in pieces of this size, so a block is never held whole.
constexpr std::size_t kInputPiece = std::size_t{256} << 10;
constexpr std::size_t kOutputPiece = std::size_t{256} << 10;

// One block's result: its raw deflate bytes, the Adler-32 of its input (starting at 1, the
// Adler-32 seed) and whether packing ran to the end; every early return leaves ok false.
struct Packed {
    std::vector<std::uint8_t> bytes;
    std::uint32_t adler = 1;
    bool ok = false;
};

// Raw deflate of bytes [offset, offset + size) into `out`; `last` ends the stream.
void PackBlock(const ZlibSource& source, std::size_t offset, std::size_t size, bool last, int level, int strategy,
               const std::optional<ZlibTuning>& tuning, const std::function<void(std::size_t)>& piecePacked, Packed& out)
{
    z_stream z{};
    // Window bits -15 give raw deflate with a 32 KiB window and no zlib header or trailer, because
    // PackZlibInBlocks writes those once for the whole stream.
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK)
        return;
    // Calls deflateEnd on every return after a successful init.
    struct End {
        z_stream& z;
        ~End() { deflateEnd(&z); }
    } end{z};
    if (tuning && deflateTune(&z, tuning->goodLength, tuning->maxLazy, tuning->niceLength, tuning->maxChain) != Z_OK)
        return;
    // Buffers without zero filling: every byte is written before it is read.
    const std::unique_ptr<std::uint8_t[]> in(new (std::nothrow) std::uint8_t[kInputPiece]);
    const std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[kOutputPiece]);
    if (!in || !buffer)
        return;
    // Each block but the first is primed with up to 32 KiB of the data before it, so matches reach
    // across the join as in a single stream; a block at offset 4096 gets just those 4096 bytes.
    if (offset > 0) {
        const std::size_t dict = std::min(kWindow, offset);
        source(offset - dict, dict, in.get());
        if (deflateSetDictionary(&z, in.get(), static_cast<uInt>(dict)) != Z_OK)
            return;
    }
    for (std::size_t at = offset; at < offset + size;) {
        const std::size_t n = std::min(kInputPiece, offset + size - at);
        source(at, n, in.get());
        out.adler = libdeflate_adler32(out.adler, in.get(), n);
        at += n;
        // Inside a block there is no flush. A middle block ends with a sync flush, which
        // byte-aligns the output without the final-block bit so the next block's bytes can follow
        // directly. The last block finishes the stream.
        const int flush = at < offset + size ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        z.next_in = in.get();
        z.avail_in = static_cast<uInt>(n);
        int result = Z_OK;
        do {
            z.next_out = buffer.get();
            z.avail_out = static_cast<uInt>(kOutputPiece);
            result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR)
                return;
            out.bytes.insert(out.bytes.end(), buffer.get(), buffer.get() + (kOutputPiece - z.avail_out));
        } while (z.avail_out == 0);
        // All input must be consumed and the last block must reach stream end, or the block fails.
        if (z.avail_in != 0 || (flush == Z_FINISH && result != Z_STREAM_END))
            return;
        piecePacked(n);
    }
    out.ok = true;
}

void PutBe32(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        v.push_back(static_cast<std::uint8_t>(x >> shift));
}

} // namespace

bool PackZlibInBlocks(std::size_t size, const ZlibSource& source, int level, int strategy,
                      const std::optional<ZlibTuning>& tuning, std::vector<std::vector<std::uint8_t>>& pieces,
                      const std::function<void(std::size_t bytesDone)>& bytesDone)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<std::size_t> done{0};
    // Only calls on the calling thread report the shared total, so bytesDone never runs on a
    // worker.
    const std::function<void(std::size_t)> piecePacked = [&](std::size_t n) {
        const std::size_t now = done.fetch_add(n) + n;
        if (bytesDone && std::this_thread::get_id() == caller)
            bytesDone(now);
    };
    try {
        // Block count depends on size alone: 20 MiB gives 3 blocks of size / 3 each, with the last
        // taking the remainder; anything under 12 MiB is one block.
        const std::size_t blocks = std::max<std::size_t>(1, size / kBlockBytes);
        const std::size_t per = size / blocks;
        auto blockStart = [&](std::size_t b) { return b * per; };
        auto blockSize = [&](std::size_t b) { return b + 1 == blocks ? size - blockStart(b) : per; };
        std::vector<Packed> packed(blocks);
        ForRowBands(static_cast<int>(blocks), static_cast<std::int64_t>(per), 1,
                    [&](int begin, int end, const RowTicker&) {
                        for (int i = begin; i < end; ++i) {
                            const auto b = static_cast<std::size_t>(i);
                            PackBlock(source, blockStart(b), blockSize(b), b + 1 == blocks, level, strategy, tuning,
                                      piecePacked, packed[b]);
                        }
                    });
        std::size_t total = 0;
        for (const Packed& p : packed) {
            if (!p.ok)
                return false;
            total += p.bytes.size();
        }
        // Falls back when the blocks packed to under 1/64 of the input; the progress count starts
        // over for the second pass.
        if (blocks > 1 && total < size / 64) {
            // Very compressible: one plain stream, fast to make, has no joins.
            packed.assign(1, {});
            done = 0;
            PackBlock(source, 0, size, true, level, strategy, tuning, piecePacked, packed[0]);
            if (!packed[0].ok)
                return false;
        }
        std::uint32_t adler = packed[0].adler;
        for (std::size_t b = 1; b < packed.size(); ++b)
            adler = static_cast<std::uint32_t>(adler32_combine(adler, packed[b].adler, static_cast<z_off_t>(blockSize(b))));
        pieces.clear();
        // The zlib header: deflate with a 32 KiB window, the level's class, check bits.
        const unsigned flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
        unsigned flg = flevel << 6;
        // The check bits make the 16-bit header a multiple of 31: level 6 gives flg 0x80, 30848 %
        // 31 = 3, so flg becomes 0x80 + 28 = 0x9C.
        flg += 31 - ((0x78u * 256 + flg) % 31);
        pieces.push_back({0x78, static_cast<std::uint8_t>(flg)});
        for (Packed& p : packed)
            pieces.push_back(std::move(p.bytes));
        pieces.push_back({});
        PutBe32(pieces.back(), adler);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace tapetra::codecs

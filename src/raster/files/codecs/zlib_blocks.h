// One zlib stream packed in blocks on all cores, as pigz does: each block
// is a raw deflate stream primed with the 32 KiB of data before it and ended
// with a sync flush (the last one with the final block), so the blocks join
// into one stream; the checksum is combined from the blocks' checksums. The
// blocks' sizes depend on the data's size only, so the stream is the same
// whatever the number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tapetra::codecs {

// Puts bytes [from, from + count) of the data to pack into `dest`; called
// from several threads at once.
using ZlibSource = std::function<void(std::size_t from, std::size_t count, std::uint8_t* dest)>;

// zlib's settings for its match search (see deflateTune), to replace those
// of the level.
struct ZlibTuning {
    int goodLength, maxLazy, niceLength, maxChain;
};

// Packs `size` bytes that `source` hands out at zlib level `level` with
// `strategy` (Z_FILTERED, ...) and the level's or `tuning`'s match search
// into `pieces`, which written one after the
// other make the zlib stream (header and checksum included). The data is
// taken in pieces of a few hundred KiB, never as a whole. Data of fewer
// than two blocks becomes the plain single stream, and so does very
// compressible data, which packs fast and where each join would cost more
// than it saves. False when memory is short. bytesDone(n) is called on the
// calling thread as the data is packed.
bool PackZlibInBlocks(std::size_t size, const ZlibSource& source, int level, int strategy,
                      const std::optional<ZlibTuning>& tuning, std::vector<std::vector<std::uint8_t>>& pieces,
                      const std::function<void(std::size_t bytesDone)>& bytesDone = {});

} // namespace tapetra::codecs

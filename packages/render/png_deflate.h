#pragma once
// The zlib stream of a shot's PNG (native builds; the browser build keeps
// stb's own compressor): deflated at zlib's fastest level in slices on
// threads of their own, each slice a raw deflate stream ended on a byte
// boundary, joined in order under one zlib header and the checksum of the
// whole, so any zlib reader inflates it as one stream.
#include <cstddef>
#include <vector>

namespace ts {

// The zlib stream of `data` deflated in `slices` pieces (at least one),
// shared out among as many threads as there are cores to run them; empty on
// failure.
std::vector<unsigned char> deflateSliced(const unsigned char* data, std::size_t length,
                                         std::size_t slices);

// The slices worth making for `length` bytes: one per 256 KiB, 1 to 64.
std::size_t deflateSlicesFor(std::size_t length);

}  // namespace ts

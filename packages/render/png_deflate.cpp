#include "packages/render/png_deflate.h"

#if !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace ts {

namespace {

// One slice: raw deflate data ended by a sync flush (the last slice: by the
// final block), so that the slices joined in order are one deflate stream.
// Each slice starts without the previous one's window, which costs a few
// hundred bytes of a frame's file.
std::vector<unsigned char> deflateSlice(const unsigned char* data, std::size_t length, bool last) {
    z_stream z{};
    std::vector<unsigned char> out;
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return out;
    // A sync flush adds an empty stored block (5 bytes) past the bound.
    out.resize(deflateBound(&z, static_cast<uLong>(length)) + 16);
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = static_cast<uInt>(length);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = last ? done == Z_STREAM_END : done == Z_OK && z.avail_in == 0;
    out.resize(ok ? z.total_out : 0);
    deflateEnd(&z);
    return out;
}

// The cores this process may run on.
std::size_t usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

std::size_t deflateSlicesFor(std::size_t length) {
    // A frame's rows compress unevenly (a flat sky, a busy ground): many
    // slices shared out among a few threads keep them all busy to the end.
    return std::clamp<std::size_t>(length >> 18, 1, 64);
}

std::vector<unsigned char> deflateSliced(const unsigned char* data, std::size_t length,
                                         std::size_t slices) {
    slices = std::clamp<std::size_t>(slices, 1, std::max<std::size_t>(length, 1));
    std::vector<std::vector<unsigned char>> parts(slices);
    const std::size_t step = length / slices;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < slices;) {
            const bool last = i + 1 == slices;
            const std::size_t begin = i * step, end = last ? length : begin + step;
            parts[i] = deflateSlice(data + begin, end - begin, last);
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t threads = std::min(slices, usableCores());
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: fewer do the work
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
    std::vector<unsigned char> out;
    std::size_t size = 2 + 4;
    for (const auto& part : parts) {
        if (part.empty()) return out;
        size += part.size();
    }
    out.reserve(size);
    // The zlib header of a 32 KiB window at the fastest level, as compress2 writes it.
    out.push_back(0x78);
    out.push_back(0x01);
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    const uLong check = adler32(adler32(0, nullptr, 0), data, static_cast<uInt>(length));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(check >> shift));
    return out;
}

}  // namespace ts
#endif

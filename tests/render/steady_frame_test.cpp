// A steady frame (nothing new in view, the HUD as it was) allocates nothing
// in the renderer: allocations are counted by replacing the global operator
// new of this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "render_support.h"

// The replacements below pair malloc with free; GCC cannot see that the
// operator new it checks against is this one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// The sanitizers bring their own operator new (and check that what it
// allocates is freed by their delete), so there the test is skipped.
#if defined(__SANITIZE_ADDRESS__)
#define TS_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TS_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef TS_COUNT_ALLOCATIONS
#define TS_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

#if TS_COUNT_ALLOCATIONS
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace ts {
namespace {

TEST(SteadyFrame, DrawingTheSameDrivingViewAgainAllocatesNothing) {
    if (!TS_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under a sanitizer";
    test::FixtureGame game("Driving");
    Renderer& renderer = test::offscreenRenderer();
    // The first frames build the meshes and the HUD texture.
    for (int i = 0; i < 3; ++i) test::render(game.engine);
    allocations = 0;
    counting = true;
    renderer.render(game.engine, 1280, 720);
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(renderer.stats().drawCalls, 2);  // the world was drawn, not only the sky
}

}  // namespace
}  // namespace ts

// The GL driver started on a thread of its own: whatever goes wrong there
// reaches the caller as one error line, and nothing waits forever.
#include "app/lib/drawing_start.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

#include "app/lib/process_clock.h"

namespace ts {
namespace {

// An opener that fails returns an empty Drawing, and take supplies the reason. A text set by the
// opener passes through unchanged, a missing one becomes the general message, and an exception's
// text is added to that message after a colon.
TEST(DrawingStart, AFailureOnItsThreadReachesTheCaller) {
    struct Case {
        const char* what;
        DrawingStart::Open open;
        const char* error;
    };
    const Case cases[] = {
        {"an error",
         [](std::string& e) {
             e = "cannot start SDL video: nothing here";
             return Drawing{};
         },
         "cannot start SDL video: nothing here"},
        {"a failure without a reason", [](std::string&) { return Drawing{}; },
         "cannot start the GL driver"},
        {"an exception", [](std::string&) -> Drawing { throw std::runtime_error("out of memory"); },
         "cannot start the GL driver: out of memory"},
    };
    for (const Case& c : cases) {
        DrawingStart start(c.open);
        std::string error;
        Drawing d = start.take(error);
        EXPECT_FALSE(d.window) << c.what;
        EXPECT_FALSE(d.renderer) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// take is not called, so the end of the inner scope has to do the waiting. The lambda writes to
// ran by reference: without the wait, the check could read it too early and the thread could write
// to it after the test had returned.
TEST(DrawingStart, LeftWithoutTakingWaitsForItsThread) {
    bool ran = false;
    {
        DrawingStart start([&](std::string&) {
            ran = true;
            return Drawing{};
        });
    }
    EXPECT_TRUE(ran);
}

TEST(ProcessClock, StampsTheFirstFrameSinceTheProcessStarted) {
    const double since = millisecondsSinceProcessStart();
    EXPECT_GE(since, 0);
    // One day is a loose bound, but a clock counted from 1970 instead of from the process start
    // would exceed it.
    EXPECT_LT(since, 24 * 3600 * 1e3);
    EXPECT_TRUE(std::regex_match(firstFrameStampLine(),
                                 std::regex("first frame drawn: realtime [0-9]+\\.[0-9]{6} s, "
                                            "[0-9]+ ms after process start")))
        << firstFrameStampLine();
}

}  // namespace
}  // namespace ts

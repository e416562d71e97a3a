#pragma once
// The same-run baselines: what plain C++ pays for the work that the engine does
// per frame. Objects with a virtual step called in a loop, coroutines waiting in
// a binary heap of due times, callbacks in a heap, and a frame made of those.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "packages/rail/track/track_piece.h"
#include "platform/math/quat.h"
#include "platform/physics/box_collider.h"

namespace ts::bench {

// An object with one virtual step. The loop that calls it (plain_loop.cpp)
// does not see the concrete type (plain_objects.cpp), so each call is a real
// indirect call, as the engine's are.
class PlainObject {
  public:
    virtual ~PlainObject() = default;
    virtual void step() = 0;
};

// `count` objects that count their steps, each allocated on its own.
std::vector<std::unique_ptr<PlainObject>> makePlainObjects(std::size_t count);
// Calls every object's step once.
void stepAll(const std::vector<std::unique_ptr<PlainObject>>& objects);

// Coroutines waiting for a time, kept in a binary heap keyed by due time: a
// frame pops and resumes what is due and touches nothing else.
class PlainScheduler {
  public:
    // A coroutine that runs at once up to its first wait and frees itself at its end.
    struct Task {
        struct promise_type {
            Task get_return_object() { return {}; }
            std::suspend_never initial_suspend() noexcept { return {}; }
            std::suspend_never final_suspend() noexcept { return {}; }
            void return_void() noexcept {}
            void unhandled_exception() noexcept { std::terminate(); }
        };
    };
    struct Wait {
        PlainScheduler* scheduler;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const { scheduler->push(seconds, h); }
        void await_resume() const noexcept {}
    };

    PlainScheduler() = default;
    ~PlainScheduler();
    PlainScheduler(const PlainScheduler&) = delete;
    PlainScheduler& operator=(const PlainScheduler&) = delete;

    Wait wait(double seconds) { return {this, seconds}; }
    void push(double seconds, std::coroutine_handle<> h);
    // Advances the clock and resumes every coroutine that is due.
    void advance(double seconds);
    std::size_t waiting() const { return heap_.size(); }

  private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::coroutine_handle<> handle;
        bool operator>(const Entry& o) const {
            return due != o.due ? due > o.due : order > o.order;
        }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap_;
    double now_ = 0;
    std::uint64_t order_ = 0;
};

// A coroutine that waits `seconds` (at most once: `repeat` false) or forever in
// a loop of waits, counting its steps in `steps`.
PlainScheduler::Task plainWaiter(PlainScheduler& s, double seconds, bool repeat,
                                 std::int64_t& steps);

// A coroutine created suspended: whoever holds its handle resumes and frees it.
struct SuspendedTask {
    struct promise_type {
        SuspendedTask get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};
// A suspended coroutine whose only step counts in `steps`.
SuspendedTask plainSuspended(std::int64_t& steps);

// Callbacks due at a time, in a heap: the plain form of a delayed call.
class PlainCallQueue {
  public:
    void callLater(double seconds, std::function<void()> call);
    void advance(double seconds);
    std::size_t pending() const { return heap_.size(); }

  private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::function<void()> call;
        bool operator>(const Entry& o) const {
            return due != o.due ? due > o.due : order > o.order;
        }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap_;
    double now_ = 0;
    std::uint64_t order_ = 0;
};

// A rail car as a plain loop places it: a piece of track, a distance along it
// and the way it faces, and the placement written back each physics step.
struct PlainCar {
    const TrackPiece* piece = nullptr;
    double s = 0;
    float facing = 1;
    Vec3 position;
    Quat rotation;
    std::uint32_t hint = 0;  // where on the piece it was last (TrackPiece::pointAt)
};

// What one engine frame of a scene does, as a plain loop: the same numbers of
// frame, physics and late steps (physics at the same fixed rate), of waiting
// timers (far in the future) and of box overlap tests per physics step. With
// cars, each physics step also moves every car along its own piece and places
// it on the spline as the train does (point, tangent, banking, look rotation),
// into plain structs: the floor of a driving level's frame.
class PlainFrame {
  public:
    struct Counts {
        std::size_t frameSteps = 0;
        std::size_t physicsSteps = 0;
        std::size_t lateSteps = 0;
        std::size_t waitingTimers = 0;
        std::size_t triggerTests = 0;  // box overlap tests per physics step
    };
    PlainFrame(Counts counts, double fixedStep, std::vector<PlainCar> cars = {});
    void run(double seconds);
    std::size_t cars() const { return cars_.size(); }

  private:
    void testBoxes();
    void placeCars();

    std::vector<std::unique_ptr<PlainObject>> frame_, physics_, late_;
    PlainScheduler timers_;
    std::vector<Aabb> boxes_;
    std::vector<PlainCar> cars_;
    Aabb probe_;
    std::int64_t steps_ = 0;
    std::int64_t hits_ = 0;
    double fixedStep_;
    double accumulator_ = 0;
};

}  // namespace ts::bench

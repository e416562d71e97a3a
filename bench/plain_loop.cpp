/*
 * Gives each kind of engine work a bare C++ counterpart to time against: virtual steps in a loop,
 * coroutines and callbacks ordered by due time, and a frame combining steps, timers, cars and box
 * tests. Both heaps run on their own clock, which moves only in advance(); equal due times resolve
 * in push order. PlainFrame::run drives the rest, with physics at a fixed rate and the other work
 * once per call.
 */
#include "bench/plain_loop.h"

namespace ts::bench {

void stepAll(const std::vector<std::unique_ptr<PlainObject>>& objects) {
    for (const auto& o : objects) o->step();
}

PlainScheduler::~PlainScheduler() {
    // Coroutines still waiting never reach their end, where they would free themselves, so their
    // frames are destroyed here.
    while (!heap_.empty()) {
        heap_.top().handle.destroy();
        heap_.pop();
    }
}

void PlainScheduler::push(double seconds, std::coroutine_handle<> h) {
    heap_.push({now_ + seconds, order_++, h});
}

void PlainScheduler::advance(double seconds) {
    now_ += seconds;
    while (!heap_.empty() && heap_.top().due <= now_) {
        std::coroutine_handle<> h = heap_.top().handle;
        // Popped before resuming, because the coroutine may push its next wait into this heap.
        // That wait counts from now_, not from the old due time: a 1 s wait resumed by
        // advance(1.5) is next due at 2.5.
        heap_.pop();
        h.resume();
    }
}

PlainScheduler::Task plainWaiter(PlainScheduler& s, double seconds, bool repeat,
                                 std::int64_t& steps) {
    do {  // NOLINT(bugprone-infinite-loop): a repeating waiter ends when it is destroyed
        ++steps;
        // A repeating waiter needs a positive wait; with zero it is due again at once and
        // advance() never returns.
        co_await s.wait(seconds);
    } while (repeat);
    ++steps;
}

SuspendedTask plainSuspended(std::int64_t& steps) {
    // Runs at the first resume, not at the call.
    ++steps;
    co_return;
}

void PlainCallQueue::callLater(double seconds, std::function<void()> call) {
    heap_.push({now_ + seconds, order_++, std::move(call)});
}

void PlainCallQueue::advance(double seconds) {
    now_ += seconds;
    while (!heap_.empty() && heap_.top().due <= now_) {
        // top() is const, so the cast allows a move instead of a copy; due and order stay intact
        // for pop() to compare.
        std::function<void()> call = std::move(const_cast<Entry&>(heap_.top()).call);
        heap_.pop();
        call();
    }
}

PlainFrame::PlainFrame(Counts counts, double fixedStep, std::vector<PlainCar> cars)
    : frame_(makePlainObjects(counts.frameSteps)),
      physics_(makePlainObjects(counts.physicsSteps)),
      late_(makePlainObjects(counts.lateSteps)),
      cars_(std::move(cars)),
      fixedStep_(fixedStep) {
    // Each waiter counts one step now, then stays in the heap.
    for (std::size_t i = 0; i < counts.waitingTimers; ++i) plainWaiter(timers_, 1e9, false, steps_);
    for (std::size_t i = 0; i < counts.triggerTests; ++i) {
        // Boxes 4 m wide every 5 m along z: only the first three (centres 0, 5, 10) reach the
        // probe, which ends at z = 10.
        Vec3 c{0, 0, 5.0f * static_cast<float>(i)};
        boxes_.push_back({c - Vec3{2, 2, 2}, c + Vec3{2, 2, 2}});
    }
    probe_ = {{-1.5f, -2, -10}, {1.5f, 2, 10}};
}

void PlainFrame::testBoxes() {
    for (const Aabb& b : boxes_) hits_ += b.overlaps(probe_);
}

void PlainFrame::placeCars() {
    // 15 m/s along each car's piece, back to its start at the end.
    const double metres = 15 * fixedStep_;
    for (PlainCar& car : cars_) {
        car.s += metres;
        // The overshoot is dropped, not carried over.
        if (car.s > car.piece->length()) car.s = 0;
        const TrackPoint point = car.piece->pointAt(car.s, car.hint);
        Quat rotation = Quat::lookRotation(point.tangent * car.facing);
        // A car facing backwards (-1) sees the banking mirrored, so the roll changes sign with the
        // tangent.
        const float roll = point.banking * car.facing;
        if (roll != 0) rotation = rotation * Quat::axisAngle({0, 0, 1}, roll);
        car.position = point.position;
        car.rotation = rotation;
    }
}

void PlainFrame::run(double seconds) {
    accumulator_ += seconds;
    // The remainder carries over: with a 0.02 step, 0.05 s runs two steps and keeps 0.01, and a
    // shorter frame may run none. fixedStep_ must be positive for the loop to end.
    while (accumulator_ >= fixedStep_) {
        accumulator_ -= fixedStep_;
        stepAll(physics_);
        placeCars();
        testBoxes();
    }
    stepAll(frame_);
    timers_.advance(seconds);
    stepAll(late_);
}

}  // namespace ts::bench

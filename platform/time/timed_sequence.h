#pragma once
// A timed sequence is a routine of a component that runs its first step inside
// the call that starts it and each later step in the first frame after its
// wait has elapsed. Written as a C++20 coroutine, it reads like its step list:
//
//     TimedSequence GameManager::call2() {
//         activate(loadingassets);
//         co_await wait(1.5);
//         loadScene("Gameplay 12");
//     }
//
// A sequence may await another sequence, which then runs as part of it: its
// first step at once, its waits as the outer's waits, and the outer goes on
// in the step in which it ends. Stopping the outer run ends both.
//
//     TimedSequence Gameplay::completecal() {
//         ...
//         co_await levelFinish(*this, completepanel);
//     }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace ts {

class SequenceScheduler;

// A wait of `seconds`, in scaled time or (real = true) in real time.
struct Wait {
    double seconds = 0;
    bool real = false;
};
inline Wait wait(double seconds) {
    return {seconds, false};
}
inline Wait waitReal(double seconds) {
    return {seconds, true};
}

// Registers the suspended run `run` to resume `at` (the waiting sequence,
// the run's own or one it awaits) after `w` (scheduler.cpp).
void scheduleWait(SequenceScheduler& scheduler, std::uint32_t run, Wait w,
                  std::coroutine_handle<> at);
// (Awaited sequences are resumed from the scheduler or inside the awaiting
// step, never by symmetric transfer: the browser build has no tail calls.)

class TimedSequence {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type* promise;
        Wait w;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> at) const {
            scheduleWait(*promise->scheduler, promise->run, w, at);
        }
        void await_resume() const noexcept {}
    };

    // Runs an awaited sequence within the awaiting one's run. The awaiter
    // owns the inner sequence, so ending the outer frame ends the inner one.
    struct SequenceAwaiter;

    struct promise_type {
        SequenceScheduler* scheduler = nullptr;
        std::uint32_t run = 0;
        // The awaiting sequence, if any: when this one ends after a wait, the
        // scheduler resumes it in the same step.
        Handle continuation;

        TimedSequence get_return_object() { return TimedSequence{Handle::from_promise(*this)}; }
        // Suspended until the scheduler has registered the run, which then
        // resumes it at once: the first step runs inside the starting call.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Game logic raises no exceptions; one escaping a step is a programming error.
        void unhandled_exception() noexcept { std::terminate(); }
        WaitAwaiter await_transform(Wait w) { return {this, w}; }
        SequenceAwaiter await_transform(TimedSequence&& inner);
    };

    TimedSequence() = default;
    explicit TimedSequence(Handle h) : handle_(h) {}
    TimedSequence(TimedSequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    TimedSequence& operator=(TimedSequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    TimedSequence(const TimedSequence&) = delete;
    TimedSequence& operator=(const TimedSequence&) = delete;
    ~TimedSequence() { reset(); }

    // Hands the coroutine to the scheduler, which owns it from then on.
    Handle release() { return std::exchange(handle_, {}); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct TimedSequence::SequenceAwaiter {
    TimedSequence inner;
    bool await_ready() const noexcept { return !inner.handle_; }
    // Runs the inner sequence's first step now, inside this step; the outer
    // goes on at once when that step ended it, else when it ends later.
    bool await_suspend(Handle outer) const {
        promise_type& p = inner.handle_.promise();
        p.scheduler = outer.promise().scheduler;
        p.run = outer.promise().run;
        p.continuation = outer;
        inner.handle_.resume();
        return !inner.handle_.done();
    }
    void await_resume() const noexcept {}
};

inline TimedSequence::SequenceAwaiter TimedSequence::promise_type::await_transform(
    TimedSequence&& inner) {
    return SequenceAwaiter{std::move(inner)};
}

}  // namespace ts

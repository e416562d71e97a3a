#pragma once
// Keeps the runs of timed sequences and the pending delayed calls of one scene.
// A waiting run costs one heap entry; each frame only the entries that are due
// are touched. Everything here ends with the scene (clear()).
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/frame_clock.h"
#include "platform/time/timed_sequence.h"

namespace ts {

class Component;

class SequenceScheduler {
  public:
    explicit SequenceScheduler(const FrameClock& clock) : clock_(clock) {}
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Takes over `sequence`, runs its first step at once (up to its first wait)
    // and keeps the run until its last step. Several runs of one name may exist.
    void start(Component* owner, std::string_view name, TimedSequence sequence);
    // Stops every run of `name` on `owner`; returns how many runs were stopped.
    int stop(const Component* owner, std::string_view name);
    // Stops every run of `owner`, whatever its name (its object was destroyed).
    int stopAll(const Component* owner);
    // Runs `call` once after `delay` seconds of scaled time; never cancelled.
    void callLater(double delay, std::function<void()> call);

    // Resumes every run whose wait has elapsed, in the order the waits fall due.
    // A wait that began in this frame resumes in a later frame at the earliest.
    void resumeDue();
    // Runs every delayed call that has fallen due.
    void runDueCalls();

    // Ends every run and drops every pending call (the scene ends).
    void clear();

    // Called after each resumed step and each delayed call (the scene applies
    // the destructions that the step asked for).
    void setAfterStep(std::function<void()> hook) { afterStep_ = std::move(hook); }

    std::size_t runCount() const { return runCount_; }
    std::size_t runCount(const Component* owner, std::string_view name) const;
    std::size_t pendingCallCount() const { return calls_.size(); }

    // Called by the waits of the runs (through scheduleWait).
    void schedule(std::uint32_t run, Wait w, std::coroutine_handle<> at);

  private:
    struct Run {
        TimedSequence::Handle handle;
        TimedSequence::Handle waiting;  // the sequence to resume: handle or one it awaits
        Component* owner = nullptr;
        std::string name;
        std::uint32_t generation = 0;
        bool live = false;
        bool executing = false;
        bool stopRequested = false;
    };
    struct Entry {
        double due;
        std::uint64_t order;
        std::int64_t frame;
        std::uint32_t run;
        std::uint32_t generation;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    struct Call {
        double due;
        std::uint64_t order;
        std::int64_t frame;
        std::function<void()> call;
    };
    struct CallLater {
        bool operator()(const Call& a, const Call& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    using Heap = std::priority_queue<Entry, std::vector<Entry>, Later>;

    void resume(std::uint32_t run);
    void release(std::uint32_t run);
    void resumeFrom(Heap& heap, double now);
    int stopWhere(const Component* owner, const std::string_view* name);

    const FrameClock& clock_;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> freeRuns_;
    std::size_t runCount_ = 0;
    Heap scaled_;
    Heap real_;
    std::priority_queue<Call, std::vector<Call>, CallLater> calls_;
    std::uint64_t order_ = 0;
    std::vector<Entry> carry_;
    std::function<void()> afterStep_;
};

}  // namespace ts

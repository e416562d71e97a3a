/*
 * Runs coroutines and delayed calls from priority queues ordered by due time. start() gives a
 * sequence a slot in runs_ and resumes it; a wait inside the step arrives at schedule(), which
 * pushes a heap entry, and resumeDue() later pops that entry and resumes the run. Slots are
 * reused, so each entry carries its slot's generation, and entries of ended runs are skipped when
 * popped. A run stopped during its own step is only flagged, and resume() releases it when the
 * step returns.
 */
#include "platform/time/scheduler.h"

namespace ts {

void scheduleWait(SequenceScheduler& scheduler, std::uint32_t run, Wait w,
                  std::coroutine_handle<> at) {
    scheduler.schedule(run, w, at);
}

SequenceScheduler::~SequenceScheduler() {
    clear();
}

void SequenceScheduler::start(Component* owner, std::string_view name, TimedSequence sequence) {
    TimedSequence::Handle h = sequence.release();
    if (!h) return;
    std::uint32_t id;
    if (!freeRuns_.empty()) {
        id = freeRuns_.back();
        freeRuns_.pop_back();
    } else {
        id = static_cast<std::uint32_t>(runs_.size());
        runs_.emplace_back();
    }
    Run& r = runs_[id];
    r.handle = h;
    r.waiting = h;
    r.owner = owner;
    r.name.assign(name);
    r.generation++;
    r.live = true;
    r.executing = false;
    r.stopRequested = false;
    ++runCount_;
    // Must be set before resume(): the first wait reads both from the promise.
    h.promise().scheduler = this;
    h.promise().run = id;
    resume(id);
}

void SequenceScheduler::resume(std::uint32_t id) {
    Run& r = runs_[id];
    r.executing = true;
    TimedSequence::Handle h = r.handle;
    TimedSequence::Handle at = r.waiting;
    at.resume();
    // An awaited sequence that ended hands over to its awaiter, in this step.
    // (The vector may grow while a step runs: it may start other runs.)
    while (at != h && at.done() && !runs_[id].stopRequested) {
        // With outer awaiting inner, the end of inner makes outer the sequence to resume. The loop
        // goes on up the chain until one waits again or the outermost has been resumed.
        at = at.promise().continuation;
        runs_[id].waiting = at;
        at.resume();
    }
    Run& after = runs_[id];
    after.executing = false;
    if (h.done() || after.stopRequested) release(id);
}

void SequenceScheduler::release(std::uint32_t id) {
    Run& r = runs_[id];
    if (!r.live) return;
    r.live = false;
    TimedSequence::Handle h = r.handle;
    r.handle = {};
    r.waiting = {};
    r.owner = nullptr;
    r.name.clear();
    // Makes heap entries still queued for this slot stale, even after another run takes it over.
    r.generation++;
    freeRuns_.push_back(id);
    --runCount_;
    // Comes last because destructors in the coroutine frame may call back into the scheduler,
    // which by then sees the slot as free.
    if (h) h.destroy();
}

int SequenceScheduler::stop(const Component* owner, std::string_view name) {
    return stopWhere(owner, &name);
}

int SequenceScheduler::stopAll(const Component* owner) {
    return stopWhere(owner, nullptr);
}

int SequenceScheduler::stopWhere(const Component* owner, const std::string_view* name) {
    int stopped = 0;
    for (std::uint32_t id = 0; id < runs_.size(); ++id) {
        Run& r = runs_[id];
        // A run already flagged is passed over, so a second stop in the same step does not count
        // it again.
        if (!r.live || r.stopRequested || r.owner != owner) continue;
        if (name && r.name != *name) continue;
        ++stopped;
        if (r.executing) {
            r.stopRequested = true;  // released when its step returns
        } else {
            release(id);
        }
    }
    return stopped;
}

void SequenceScheduler::schedule(std::uint32_t run, Wait w, std::coroutine_handle<> at) {
    Run& r = runs_[run];
    r.waiting = TimedSequence::Handle::from_address(at.address());
    double base = w.real ? clock_.realTime : clock_.scaledTime;
    // A wait(1.5) begun at scaled time 10 falls due at 11.5; a negative wait counts as zero.
    // `order_` breaks ties, so waits with equal due times resume in the order they were scheduled.
    Entry e{base + (w.seconds > 0 ? w.seconds : 0), order_++, clock_.frame, run, r.generation};
    (w.real ? real_ : scaled_).push(e);
}

void SequenceScheduler::resumeFrom(Heap& heap, double now) {
    carry_.clear();
    while (!heap.empty() && heap.top().due <= now + kTimeEpsilon) {
        Entry e = heap.top();
        heap.pop();
        const Run& r = runs_[e.run];
        if (!r.live || r.generation != e.generation) continue;  // stopped meanwhile
        if (e.frame >= clock_.frame) {
            carry_.push_back(e);  // began this frame: a later frame at the earliest
            continue;
        }
        resume(e.run);
        if (afterStep_) afterStep_();
    }
    // Pushed back only after the loop. A zero wait returned at once would be on top again and the
    // loop would not end.
    for (const Entry& e : carry_) heap.push(e);
}

void SequenceScheduler::resumeDue() {
    // Most frames nothing is due: then a look at each heap's top is all (resumeFrom's own
    // first test).
    auto due = [](const Heap& heap, double now) {
        return !heap.empty() && heap.top().due <= now + kTimeEpsilon;
    };
    // Due order holds within each heap: scaled waits that are due go before real ones.
    if (!clock_.paused && due(scaled_, clock_.scaledTime)) resumeFrom(scaled_, clock_.scaledTime);
    if (due(real_, clock_.realTime)) resumeFrom(real_, clock_.realTime);
}

void SequenceScheduler::callLater(double delay, std::function<void()> call) {
    calls_.push(
        Call{clock_.scaledTime + (delay > 0 ? delay : 0), order_++, clock_.frame, std::move(call)});
}

void SequenceScheduler::runDueCalls() {
    if (clock_.paused) return;  // delayed calls count scaled time
    if (calls_.empty() || !(calls_.top().due <= clock_.scaledTime + kTimeEpsilon)) return;
    std::vector<Call> carried;
    while (!calls_.empty() && calls_.top().due <= clock_.scaledTime + kTimeEpsilon) {
        // Moved out, not copied: the heap orders by due and order only, which
        // the move leaves in place until pop() discards the entry.
        Call c = std::move(const_cast<Call&>(calls_.top()));
        calls_.pop();
        // A call that queues another with no delay stamps it with this frame, so the new one is
        // held for a later frame.
        if (c.frame >= clock_.frame) {
            carried.push_back(std::move(c));
            continue;
        }
        c.call();
        if (afterStep_) afterStep_();
    }
    for (Call& c : carried) calls_.push(std::move(c));
}

// Leaves out runs flagged to stop, which the plain runCount() includes until they are released.
std::size_t SequenceScheduler::runCount(const Component* owner, std::string_view name) const {
    std::size_t n = 0;
    for (const Run& r : runs_)
        if (r.live && !r.stopRequested && r.owner == owner && r.name == name) ++n;
    return n;
}

void SequenceScheduler::clear() {
    for (std::uint32_t id = 0; id < runs_.size(); ++id) {
        if (runs_[id].live && !runs_[id].executing) release(id);
    }
    // Emptied after the releases, so a delayed call queued by a destructor of an ended run is
    // dropped as well.
    scaled_ = Heap{};
    real_ = Heap{};
    calls_ = {};
}

}  // namespace ts

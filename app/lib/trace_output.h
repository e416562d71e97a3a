#pragma once
// Where a run's trace events go: every event as JSON Lines, a readable log of
// the events worth reading, and an observer for tests.
#include <functional>
#include <ostream>

#include "platform/trace/trace.h"

namespace ts {

// True for the kinds the readable log shows by default: scene loads and starts,
// activations, sounds, train and advertising writes, log lines, presses,
// trigger entries, timed sequences, delayed calls, store writes, links, time
// scale and quit. Per-frame writes (slider values, fills, texts, positions...)
// are left to --verbose.
bool shownInReadableLog(TraceKind kind);

struct TraceOutputs {
    std::ostream* json = nullptr;                     // every event, one JSON object a line
    std::ostream* readable = nullptr;                 // traceEventToText lines
    bool verbose = false;                             // the readable log shows every event
    std::function<void(const TraceEvent&)> observer;  // every event
};

// A trace sink writing to `outputs`, which must outlive it; an empty sink (none) when
// `outputs` asks for nothing. Engine log lines reach the backend's logLine either way.
Trace::Sink makeTraceSink(const TraceOutputs& outputs);

}  // namespace ts

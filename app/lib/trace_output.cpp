/*
 * Turns trace events into output on the targets a run asked for. makeTraceSink builds one closure
 * that serves the JSON stream, the readable stream and the observer in that order, and
 * shownInReadableLog thins out the readable stream unless verbose is set.
 */
#include "app/lib/trace_output.h"

namespace ts {

bool shownInReadableLog(TraceKind kind) {
    switch (kind) {
        case TraceKind::Activate:
        case TraceKind::Deactivate:
        case TraceKind::Destroy:
        case TraceKind::SoundPlay:
        case TraceKind::SoundStop:
        case TraceKind::TimeScale:
        case TraceKind::Pause:
        case TraceKind::SceneLoad:
        case TraceKind::SceneStart:
        case TraceKind::StoreWrite:
        case TraceKind::AdRequest:
        case TraceKind::TrainControl:
        case TraceKind::LinkOpened:
        case TraceKind::Quit:
        case TraceKind::Log:
        case TraceKind::ButtonPress:
        case TraceKind::TriggerEntry:
        case TraceKind::SequenceStart:
        case TraceKind::SequenceStop:
        case TraceKind::DelayedCall:
            return true;
        // A kind that is not listed above stays out of the readable log until it is added there.
        default:
            return false;
    }
}

Trace::Sink makeTraceSink(const TraceOutputs& outputs) {
    // No sink at all lets the engine skip building events that nobody reads.
    if (!outputs.json && !outputs.readable && !outputs.observer) return {};
    // Each target is tested again for every event, because one of the three is enough to get a
    // sink.
    return [&outputs](const TraceEvent& event) {
        if (outputs.json) *outputs.json << traceEventToJson(event) << '\n';
        if (outputs.readable && (outputs.verbose || shownInReadableLog(event.kind)))
            *outputs.readable << traceEventToText(event) << '\n';
        if (outputs.observer) outputs.observer(event);
    };
}

}  // namespace ts

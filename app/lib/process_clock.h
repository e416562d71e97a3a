#pragma once
// How long this process has been running, for the start-up stamps of
// `--stamp-first-frame` (docs/performance.md, "The first frame").
#include <string>

namespace ts {

// Milliseconds from the process's start, as the kernel recorded it
// (/proc/self/stat, to its clock tick: 10 ms on most kernels), to now; a
// negative value when the record cannot be read.
double millisecondsSinceProcessStart();

// The line `--stamp-first-frame` writes on standard error once the first
// frame is drawn (its GL work finished): the wall-clock time of that moment
// in microseconds (to subtract from a launcher's own stamp) and the
// milliseconds since the kernel's start record, for example
// "first frame drawn: realtime 1766591234.123456 s, 90 ms after process start".
std::string firstFrameStampLine();

}  // namespace ts

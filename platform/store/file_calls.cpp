/*
 * Holds one process-wide observer and hands it each reported call; while it is empty, reporting
 * does nothing.
 */
#include "platform/store/file_calls.h"

#include <utility>

namespace ts {

namespace {

FileCallObserver& observer() {
    static FileCallObserver current;
    return current;
}

}  // namespace

void setFileCallObserver(FileCallObserver next) {
    observer() = std::move(next);
}

void reportFileCall(const FileCall& call) {
    if (observer()) observer()(call);
}

}  // namespace ts

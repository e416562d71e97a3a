/*
 * Gives backends their default file reading and logging, and keeps the headless voices: each stays
 * listed until stopped, even one that does not loop.
 */
#include "platform/backend/backend.h"
#include "platform/backend/headless_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/file/bounded_read.h"

namespace ts {

std::optional<std::string> Backend::readFile(const std::filesystem::path& path,
                                             std::string& error) {
    return readWholeFile(path, kMaxContentFileBytes, error);
}

void Backend::logLine(std::string_view line) {
    std::cerr << line << '\n';
}

void HeadlessAudio::play(int source, std::string_view clip, bool loop, float volume) {
    // Playing a source again replaces its voice; the entry owns a copy of the clip name.
    playing_[source] = Voice{std::string(clip), loop, volume};
}

void HeadlessAudio::stop(int source) {
    playing_.erase(source);
}

}  // namespace ts

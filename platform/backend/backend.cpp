#include "platform/backend/backend.h"
#include "platform/backend/headless_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace ts {

std::optional<std::string> Backend::readFile(const std::filesystem::path& path,
                                             std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot open: " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = path.string() + ": read failed";
        return std::nullopt;
    }
    return ss.str();
}

void Backend::logLine(std::string_view line) {
    std::cerr << line << '\n';
}

void HeadlessAudio::play(int source, std::string_view clip, bool loop, float volume) {
    playing_[source] = Voice{std::string(clip), loop, volume};
}

void HeadlessAudio::stop(int source) {
    playing_.erase(source);
}

}  // namespace ts

/*
 * Starts one xdg-open process per link and keeps its pid until waitpid shows that it has ended.
 * open() reaps first, so finished helpers leave the list before a new one joins.
 */
#include "platform/backend/sdl/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <string>

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX asks for it

namespace ts {

bool LinkOpener::open(std::string_view url, std::string& error) {
    reap();
    std::string program = "xdg-open";
    std::string target(url);
    char* argv[] = {program.data(), target.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        // posix_spawnp returns its error code, so the text is made from rc and not errno.
        error = "cannot start xdg-open: " + std::string(std::strerror(rc));
        return false;
    }
    running_.push_back(pid);
    return true;
}

void LinkOpener::reap() {
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](pid_t pid) {
                                      int status = 0;
                                      // With WNOHANG, 0 means still running; a pid or -1 drops the
                                      // entry.
                                      return waitpid(pid, &status, WNOHANG) != 0;
                                  }),
                   running_.end());
}

}  // namespace ts

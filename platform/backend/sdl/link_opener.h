#pragma once
// Opens links in the desktop's browser with xdg-open, started directly
// (posix_spawnp, no shell), without waiting for it; the finished helpers are
// reaped on later calls so that none is left behind.
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace ts {

class LinkOpener {
  public:
    ~LinkOpener() { reap(); }
    // False with `error` set when xdg-open could not be started.
    bool open(std::string_view url, std::string& error);
    // Collects helpers that have finished.
    void reap();

  private:
    std::vector<pid_t> running_;
};

}  // namespace ts

// The trackside executable: everything it does lives in trackside_app.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/lib/content_location.h"
#include "app/lib/trackside_main.h"

namespace {

// A standard stream that was closed gets a descriptor on which every write fails, so that the
// game's next file does not take its number and receive the trace, and a failed write is seen.
void holdClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int held = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // One heap for every thread. A thread's own heap grows a page at a time,
    // each step a system call: the GL driver's thread, compiling the shaders
    // at start, spent about a fifth of that in growing it. The main heap grows
    // in larger steps, and the game's threads allocate little once started.
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
    holdClosedStandardStreams();
    std::ios::sync_with_stdio(false);
    std::vector<std::string_view> args(argv + 1, argv + argc);
    ts::ProgramEnvironment env{ts::executablePath(argv[0]), "", &std::cout, &std::cerr};
    return ts::runProgram(args, env);
}

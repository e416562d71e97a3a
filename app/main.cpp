// The trackside executable: everything it does lives in trackside_app.
#include <fcntl.h>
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
    holdClosedStandardStreams();
    std::ios::sync_with_stdio(false);
    std::vector<std::string_view> args(argv + 1, argv + argc);
    ts::ProgramEnvironment env{ts::executablePath(argv[0]), "", &std::cout, &std::cerr};
    return ts::runProgram(args, env);
}

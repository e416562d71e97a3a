#pragma once
// Child processes for the reliability tests: a helper executable whose output is read line by
// line and that can be killed at any instant, and a function run in a forked child with a time
// bound, so that a crash or a hang in it fails one case instead of the whole test program.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ts::test {

// A running executable with its standard output on a pipe; standard error is inherited.
class ChildProcess {
  public:
    // Starts `argv[0]` with `argv`; throws std::runtime_error when it cannot be started.
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next whole line of output, without its newline; nothing at end of output or when
    // `timeout` passes first.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Sends `signal` to the child.
    void kill(int signal);
    // Waits for the child to end and returns its waitpid status.
    int wait();
    // The remaining whole lines of output, up to end of output (call after the child ended).
    std::vector<std::string> remainingLines();

  private:
    bool fill(std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    bool ended_ = false;
    bool reaped_ = false;
};

// How a bounded run of a function in a forked child ended.
struct BoundedRun {
    bool timedOut = false;
    bool exited = false;  // false: killed by a signal (a crash, or the time bound)
    int status = -1;      // the exit status when exited, else the signal number
    std::string out;      // what the function wrote to its output stream
    std::string err;      // what it wrote to its error stream

    // "exit 2", "signal 11", "timed out".
    std::string describe() const;
};

// Runs `body(out, err)` in a forked child whose exit status is body's result. Kills the child
// and reports a time-out once `limit` has passed. Sanitizer reports end the child with a
// non-zero status, as in any other process.
BoundedRun runBounded(const std::function<int(std::ostream& out, std::ostream& err)>& body,
                      std::chrono::milliseconds limit);

}  // namespace ts::test

/*
 * Runs a child process for a test in one of two ways. ChildProcess starts another program and
 * reads its standard output through a pipe; fill alone moves bytes from the pipe to buffer_, and
 * readLine cuts finished lines from it. runBounded instead forks the running process, calls a
 * function in the copy and gathers both its streams until they end or the limit passes. A
 * ChildProcess that was not waited for is killed and reaped by its destructor.
 */
#include "reliability/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <stdexcept>

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX asks for it

namespace ts::test {

namespace {

using Clock = std::chrono::steady_clock;

// Close-on-exec keeps both ends out of a spawned program, apart from the copy dup2 makes. A stray
// write end there would hold the pipe open.
void makePipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
}

// Waits up to `timeout` for `fd` to be readable; false on time-out.
bool waitReadable(int fd, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    // The end of output also counts as readable; readSome then gets zero bytes and reports it.
    return ready > 0;
}

// Reads what is there into `into`; false at end of output.
bool readSome(int fd, std::string& into) {
    char chunk[4096];
    ssize_t got = 0;
    do {
        got = ::read(fd, chunk, sizeof chunk);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return false;
    into.append(chunk, static_cast<std::size_t>(got));
    return true;
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text, so done marks where the next write goes on.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int fds[2];
    makePipe(fds);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // posix_spawn does not search PATH, so argv[0] must be a path. It returns the error instead of
    // setting errno.
    int error = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
    if (error != 0) {
        ::close(out_);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    }
}

// Kills before waiting, since waiting for a child that still runs could block for good.
ChildProcess::~ChildProcess() {
    if (!reaped_) {
        ::kill(pid_, SIGKILL);
        wait();
    }
    ::close(out_);
}

// False means a time-out or the end of output; ended_ tells the two apart.
bool ChildProcess::fill(std::chrono::milliseconds timeout) {
    if (ended_ || !waitReadable(out_, timeout)) return false;
    if (!readSome(out_, buffer_)) ended_ = true;
    return !ended_;
}

// Looks in buffer_ before waiting, so a line already read is returned even with a zero timeout.
// The deadline covers all the reads one line takes, and a last line without a newline is not
// returned.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        if (std::size_t newline = buffer_.find('\n'); newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !fill(left)) return std::nullopt;
    }
}

void ChildProcess::kill(int signal) {
    // Once the child is reaped, its pid may belong to another process.
    if (!reaped_) ::kill(pid_, signal);
}

int ChildProcess::wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    return status;
}

std::vector<std::string> ChildProcess::remainingLines() {
    // The ten seconds bound each wait for more output, not the whole loop.
    while (fill(std::chrono::milliseconds(10000))) {
    }
    std::vector<std::string> lines;
    while (auto line = readLine(std::chrono::milliseconds(0))) lines.push_back(*line);
    return lines;
}

std::string BoundedRun::describe() const {
    if (timedOut) return "timed out";
    return (exited ? "exit " : "signal ") + std::to_string(status);
}

BoundedRun runBounded(const std::function<int(std::ostream& out, std::ostream& err)>& body,
                      std::chrono::milliseconds limit) {
    int outPipe[2], errPipe[2];
    makePipe(outPipe);
    makePipe(errPipe);
    // Buffered output would otherwise be written twice, once by each process.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        // The text reaches the pipes only after body returns, so a crash inside body leaves the
        // result's out and err empty.
        std::ostringstream out, err;
        int status = body(out, err);
        writeAll(outPipe[1], out.str());
        writeAll(errPipe[1], err.str());
        // exit, not _exit: the leak checker runs at exit.
        std::exit(status);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);

    BoundedRun run;
    const Clock::time_point deadline = Clock::now() + limit;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        int ready = ::poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) break;
        for (int i = 0; i < 2 && ready > 0; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            if (!readSome(fds[i].fd, i == 0 ? run.out : run.err)) {
                // poll skips a negative descriptor, so the ended pipe is no longer watched while
                // the other is read.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exited = WIFEXITED(status);
    // The exit code or the signal number: a child killed at the limit has exited false and SIGKILL
    // as its status.
    run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return run;
}

}  // namespace ts::test

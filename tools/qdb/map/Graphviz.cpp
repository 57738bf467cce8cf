/*
 * Draws a DOT graph by running dot as a child process with a pipe each for its input, output and
 * errors. drawSvg opens the pipes, starts the child, lets exchange carry the data until both
 * outputs end, then collects the exit status that decides between svg and error. The parent must
 * close its copies of the child's ends before it reads, or the end of the output would not show.
 */
#include "map/Graphviz.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace quorvan::qdb {
namespace {

// Owns both ends of a pipe, 0 to read and 1 to write. A closed end is held as -1, so closing it
// again does nothing.
class Pipe {
public:
    Pipe() {
        // Close-on-exec keeps the parent's ends out of the child: holding the write end of its own
        // input, dot would wait for more input forever.
        if (pipe2(ends_.data(), O_CLOEXEC) != 0) ends_ = {-1, -1};
    }
    ~Pipe() {
        closeEnd(0);
        closeEnd(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool ok() const noexcept { return ends_[0] >= 0; }
    int end(int i) const noexcept { return ends_[static_cast<std::size_t>(i)]; }
    void closeEnd(int i) {
        int& fd = ends_[static_cast<std::size_t>(i)];
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

private:
    std::array<int, 2> ends_{};
};

// Feeds input to the child's standard input while reading its standard
// output and error, so that neither side waits on a full pipe.
void exchange(const std::string& input, Pipe& in, Pipe& out, Pipe& err, std::string& output, std::string& errors) {
    std::size_t written = 0;
    if (input.empty()) in.closeEnd(1);
    while (out.end(0) >= 0 || err.end(0) >= 0) {
        // poll passes over negative descriptors and gives them no events, so ends already closed
        // need no case of their own.
        std::array<pollfd, 3> waits = {{{out.end(0), POLLIN, 0}, {err.end(0), POLLIN, 0}, {in.end(1), POLLOUT, 0}}};
        if (poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (waits[2].revents != 0) {
            const ssize_t n = ::write(in.end(1), input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            // A write that fails for good, as when dot has exited, counts the rest as sent; the
            // end is then closed and the reading goes on.
            if (n < 0 && errno != EINTR && errno != EAGAIN) written = input.size();
            if (written == input.size()) in.closeEnd(1);
        }
        const auto drain = [](short revents, Pipe& pipe, std::string& text) {
            if (revents == 0) return;
            char buffer[8192];
            const ssize_t n = ::read(pipe.end(0), buffer, sizeof buffer);
            if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) pipe.closeEnd(0);
        };
        drain(waits[0].revents, out, output);
        drain(waits[1].revents, err, errors);
    }
}

}  // namespace

Drawing drawSvg(const std::string& dot) {
    Drawing drawing;
    Pipe in, out, err;
    if (!in.ok() || !out.ok() || !err.ok()) {
        drawing.error = std::string("cannot run dot: ") + std::strerror(errno);
        return drawing;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.end(0), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.end(1), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.end(1), STDERR_FILENO);
    char program[] = "dot";
    char format[] = "-Tsvg";
    char* argv[] = {program, format, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // posix_spawnp returns the error number itself rather than setting errno.
        drawing.notInstalled = spawned == ENOENT;
        drawing.error = std::string("cannot run dot: ") + std::strerror(spawned);
        return drawing;
    }
    in.closeEnd(0);
    out.closeEnd(1);
    err.closeEnd(1);
    // A dot that stops reading must not end qdb by SIGPIPE.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    // Done after the spawn, since an ignored signal stays ignored across exec and dot would
    // inherit that.
    sigaction(SIGPIPE, &ignore, &previous);
    std::string svg, errors;
    exchange(dot, in, out, err, svg, errors);
    sigaction(SIGPIPE, &previous, nullptr);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Output that came before a failure is dropped: svg is set on exit status 0 alone.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        drawing.svg = std::move(svg);
        return drawing;
    }
    while (!errors.empty() && errors.back() == '\n') errors.pop_back();
    drawing.error = "dot failed" + (errors.empty() ? std::string() : ": " + errors);
    return drawing;
}

}  // namespace quorvan::qdb

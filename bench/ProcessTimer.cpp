// Starts programs again and again, each time with a file as its standard
// input and its output thrown away, and reports the wall time per run and
// the peak memory (maximum resident set) of the runs. Several programs are
// run in turn, one run of each per round, so that a change in the machine's
// load falls on all of them alike.
//
//     process-timer [--runs N] [--warmup N] [--dir DIR] PROGRAM... 
//     PROGRAM:  [--stdin FILE] -- COMMAND [ARGS...]   (the next "--stdin" or "--" starts another)
//
// Prints one line per program:
//     runs=N median_us=.. mean_us=.. min_us=.. cpu_us=.. maxrss_kb=..
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double wallMicroseconds;
    double cpuMicroseconds;
    long maxRssKilobytes;
};

struct Program {
    const char* input = "/dev/null";
    std::vector<char*> argv;  // ends in nullptr
    std::vector<double> wall;
    double cpu = 0;
    long maxRss = 0;
};

double microseconds(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); }

Run runOnce(char** argv, const char* input) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv, environ) != 0) {
        std::perror("process-timer: spawn");
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) {
        std::perror("process-timer: wait");
        std::exit(1);
    }
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&files);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "process-timer: %s did not end with status 0\n", argv[0]);
        std::exit(1);
    }
    return Run{std::chrono::duration<double, std::micro>(end - start).count(),
               microseconds(usage.ru_utime) + microseconds(usage.ru_stime), usage.ru_maxrss};
}

int usage() {
    std::fputs("usage: process-timer [--runs N] [--warmup N] [--dir DIR] [--stdin FILE] -- COMMAND [ARGS...] ...\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 100;
    int warmup = 5;
    std::vector<Program> programs;
    Program next;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--") {
            for (++i; i < argc && std::strcmp(argv[i], "--") != 0 && std::strcmp(argv[i], "--stdin") != 0; ++i) {
                next.argv.push_back(argv[i]);
            }
            --i;
            if (next.argv.empty()) return usage();
            next.argv.push_back(nullptr);
            programs.push_back(next);
            next = Program{};
        } else if (i + 1 >= argc) {
            return usage();
        } else if (option == "--runs") {
            runs = std::atoi(argv[++i]);
        } else if (option == "--warmup") {
            warmup = std::atoi(argv[++i]);
        } else if (option == "--stdin") {
            next.input = argv[++i];
        } else if (option == "--dir") {
            if (chdir(argv[++i]) != 0) {
                std::perror("process-timer: chdir");
                return 1;
            }
        } else {
            return usage();
        }
    }
    if (programs.empty() || runs < 1) return usage();
    for (int w = 0; w < warmup; ++w) {
        for (Program& p : programs) runOnce(p.argv.data(), p.input);
    }
    for (int r = 0; r < runs; ++r) {
        for (Program& p : programs) {
            const Run run = runOnce(p.argv.data(), p.input);
            p.wall.push_back(run.wallMicroseconds);
            p.cpu += run.cpuMicroseconds;
            p.maxRss = std::max(p.maxRss, run.maxRssKilobytes);
        }
    }
    for (Program& p : programs) {
        std::sort(p.wall.begin(), p.wall.end());
        const double mean = std::accumulate(p.wall.begin(), p.wall.end(), 0.0) / static_cast<double>(runs);
        std::printf("runs=%d median_us=%.1f mean_us=%.1f min_us=%.1f cpu_us=%.1f maxrss_kb=%ld\n", runs,
                    p.wall[p.wall.size() / 2], mean, p.wall.front(), p.cpu / runs, p.maxRss);
    }
    return 0;
}

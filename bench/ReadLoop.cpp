// The plain read loop the start-up benchmark compares the interpreter with:
// reads NAME.DAT and NAME.REF from first byte to last and does nothing else.
// Only the C library's calls, so that the process is no bigger than the loop.
//
//     read-loop NAME
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

char buffer[64 * 1024];

bool readWhole(const char* base, const char* extension) {
    char path[4096];
    if (std::snprintf(path, sizeof path, "%s%s", base, extension) >= static_cast<int>(sizeof path)) return false;
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) return false;
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: read-loop NAME\n", stderr);
        return 2;
    }
    if (!readWhole(argv[1], ".DAT") || !readWhole(argv[1], ".REF")) {
        std::fputs("read-loop: cannot read the files\n", stderr);
        return 1;
    }
    return 0;
}

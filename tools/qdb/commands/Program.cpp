#include "commands/Program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "commands/Commands.h"
#include "files/DescriptorStream.h"

namespace quorvan::qdb {

int runProgram(const std::vector<std::string>& args, int out, std::ostream& err) {
    DescriptorStream stream(out);
    const int status = runCommand(args, stream, err);
    int error = stream.finish();
    // A file system may report a write it took on only when the file is closed.
    if (::close(out) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0) return status;
    err << "qdb: standard output: cannot write: " << std::strerror(error) << '\n';
    return EXIT_UNREADABLE;
}

}  // namespace quorvan::qdb

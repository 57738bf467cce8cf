// qdb build on arbitrary source text. The rule: the build either names its
// faults or gives a database that qdb's own reader finds sound and that the
// interpreter's loader loads without a failure or a count mismatch. When qdb
// dump can take the database apart, building the dumped source again must
// give the same two files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "build/Builder.h"
#include "commands/Commands.h"
#include "common/Diagnostics.h"
#include "database/DataFile.h"
#include "database/Loader.h"
#include "database/TextFile.h"
#include "database/World.h"
#include "image/ImageReader.h"
#include "image/ImageWriter.h"
#include "support/ProgramEnd.h"
#include "support/RuntimeFailure.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

// The text file goes through the scratch directory because the loader is given it by path; the
// data file is handed over as bytes in memory.
void loadsInTheInterpreter(const Bytes& dat, const Bytes& ref) {
    const std::filesystem::path refPath = scratchDirectory() / "BUILT.REF";
    writeFile(refPath, ref);
    LoadingConsole screen;
    World world;
    loadWithoutFault(world, screen.console, refPath, dat, "qdb built a database");
}

// Binary mode keeps every byte as stored, so the result can be compared with a built file. A file
// that cannot be opened gives an empty result, not an exception.
Bytes readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The round trip runs from BUILT through dumped.qdb to AGAIN. The commands are given base names
// without an extension, while the files themselves end in .DAT and .REF.
void checksCleanAndRebuildsTheSame(const Bytes& dat, const Bytes& ref) {
    const std::filesystem::path dir = scratchDirectory();
    writeFile(dir / "BUILT.DAT", dat);
    writeFile(dir / "BUILT.REF", ref);
    std::ostringstream out, err;
    // What check printed goes to stderr first, so that the faults it found stand beside the
    // violation.
    if (qdb::runCommand({"check", (dir / "BUILT").string()}, out, err) != qdb::EXIT_OK) {
        std::fprintf(stderr, "%s%s", out.str().c_str(), err.str().c_str());
        violation("qdb check finds faults in what qdb build wrote");
    }
    const std::string source = (dir / "dumped.qdb").string();
    if (qdb::runCommand({"dump", (dir / "BUILT").string(), "-o", source}, out, err) != qdb::EXIT_OK) return;
    if (qdb::runCommand({"build", source, "-o", (dir / "AGAIN").string()}, out, err) != qdb::EXIT_OK) {
        violation("the source qdb dump wrote does not build");
    }
    if (readWhole(dir / "AGAIN.DAT") != dat || readWhole(dir / "AGAIN.REF") != ref) {
        violation("dump and build again changed the files");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    // Files of an earlier input must not remain, or a stale AGAIN pair could be compared in place
    // of a new one.
    clearScratch();
    try {
        qdb::Diagnostics diagnostics("fuzz.qdb");
        const auto image = qdb::buildSource(source, diagnostics);
        // No image means the source was refused, a normal end for arbitrary text as long as at
        // least one message says why.
        if (!image) {
            if (diagnostics.messages().empty()) violation("a refused build named no fault");
            return 0;
        }
        if (!diagnostics.ok()) violation("a build that succeeded reported faults");
        const Bytes dat = qdb::dataFileBytes(*image);
        // This refers into the image, which must therefore outlive both checks below.
        const Bytes& ref = image->textFile;
        const qdb::ReadReport report = qdb::readImage(dat, ref);
        // Both conditions count: a loadable database with even one fault listed fails here.
        if (!report.loadable || !report.faults.empty()) violation("qdb's reader finds faults in what qdb built");
        loadsInTheInterpreter(dat, ref);
        checksCleanAndRebuildsTheSame(dat, ref);
    } catch (const std::exception& unexpected) {
        violation(unexpected.what());
    }
    return 0;
}

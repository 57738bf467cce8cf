#pragma once
// Reading a database into an Image the way the loader reads it, noting
// every place where the loader would stop.

#include <string>
#include <vector>

#include "image/Image.h"

namespace quorvan::qdb {

struct ReadReport {
    Image image;
    std::vector<std::string> faults;  // each a full sentence, without a file name prefix
    bool complete = false;            // every section and pointer was read
    bool loadable = false;            // complete, and the end marks agree with the header
};

ReadReport readImage(Bytes dataFile, Bytes textFile);

}  // namespace quorvan::qdb

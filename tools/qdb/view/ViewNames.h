#pragma once
// What map and words call the rooms, objects and auto actions of a
// database: the source's names when it is given ("garden"), numbers
// otherwise ("room 2"); and the names the database itself shows ("Front
// Garden"), in UTF-8.

#include <string>

#include "image/Image.h"
#include "trace/TraceNames.h"

namespace quorvan::qdb {

class ViewNames {
public:
    // source: the names of the source the database was built from, or nullptr.
    ViewNames(const Image& image, const TraceNames* source) : image_(image), source_(source) {}

    bool fromSource() const noexcept { return source_ != nullptr; }
    std::string room(int r) const;    // "garden", or "room 2"
    std::string object(int n) const;  // "lamp", or "object 1"
    std::string autoAction(int k) const;  // "auto 2", with the source's label
    std::string roomTitle(int r) const;   // the name the status line shows
    std::string objectTitle(int n) const;  // the name the inventory shows

private:
    const Image& image_;
    const TraceNames* source_;
};

// Bytes of code page 437 as UTF-8, the blanks at the end left out.
std::string shownText(const Bytes& bytes);

}  // namespace quorvan::qdb

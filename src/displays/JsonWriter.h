#pragma once
// Writing the JSON display's messages: strings in JSON's escapes, from UTF-8
// text, from the code page's bytes and from raw bytes.

#include <string>
#include <string_view>

#include "console/Screen.h"

namespace quorvan::jsonWriter {

// Appends utf8 as a JSON string, quotes included.
void appendString(std::string& out, std::string_view utf8);

// Appends row r (1..25) of the screen as a JSON string of its bytes'
// symbols in the code page, every column of it.
void appendRow(std::string& out, const Screen& screen, int r);

// Appends bytes as a JSON string of the characters U+0000..U+00FF of the
// same numbers, so that any bytes (a save file's, CR LF included) come back
// unchanged.
void appendBytes(std::string& out, std::string_view bytes);

}  // namespace quorvan::jsonWriter

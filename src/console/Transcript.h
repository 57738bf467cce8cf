#pragma once
// The running text of the screen as a stream of lines: what a display that
// shows lines rather than a grid writes (the plain stream, a screen reader's
// live region). The Console reports each write to it; the transcript keeps
// the rules of the stream and hands the result to its readers:
// - only text written to rows 1..24 counts; the bottom row (row 25) never
//   mixes in, nor text that runs on from it;
// - a line never ends in blanks: blanks are held back until text follows;
// - a line the player types appears once, after its prompt;
// - clearing the text area ends the open line;
// - the bottom row appears as a line of its own when a single key is awaited
//   on it, and once at the end of the run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/Screen.h"

namespace quorvan {

// One subscriber of the transcript. Bytes are the screen's bytes (code page
// 437); a reader shows them as it can.
class TranscriptReader {
public:
    virtual ~TranscriptReader() = default;

    // Bytes that continue the open line.
    virtual void transcriptText(std::string_view bytes) = 0;
    // The open line ends.
    virtual void transcriptLineEnd() = 0;
    // A line is being typed after the open line: the blanks held back at its
    // end, then the line so far. For readers that show the typing as it goes.
    virtual void transcriptTyping(std::string_view /*shown*/) {}
    // The typed line as the transcript keeps it (the held blanks and the
    // line, or nothing when only blanks were typed). entered: Enter ended it
    // and the line ends after it; otherwise the input was cut short (Break,
    // the end of input) and the line stays open.
    virtual void transcriptTyped(std::string_view text, bool entered) {
        if (!text.empty()) transcriptText(text);
        if (entered) transcriptLineEnd();
    }
};

class Transcript {
public:
    Transcript();

    void subscribe(TranscriptReader& reader);
    bool hasReaders() const { return !readers_.empty(); }

    // What the Console reports. row is the cursor row at the time.
    void character(std::uint8_t byte, int row);
    void lineEnd(int row);           // a line end the running text makes
    void echoLineEnd(int row);       // a line end of the line editor's echo
    void cursorPlaced();             // the cursor was put somewhere by position
    void textAreaCleared();
    void typing(std::string_view typed);
    void typed(std::string_view typed, bool entered, int row);
    void keyAwaited(const Screen& screen);  // a single key is awaited
    void finish(const Screen& screen);      // the program ends

private:
    bool counts(int row) const { return row < Screen::ROWS && !runOnFromBottom_; }
    void hold(std::string_view bytes, std::string& out);
    void emitText(std::string_view bytes);
    void emitLineEnd();
    void bottomRow(std::string_view row);

    std::vector<TranscriptReader*> readers_;
    bool runOnFromBottom_ = false;  // text running on from row 25 stays out
    bool lineOpen_ = false;         // bytes since the last line end
    std::size_t heldBlanks_ = 0;
    bool writtenSinceBottomRow_ = true;
    std::string lastBottomRow_;
    std::string scratch_;  // reused, so that a turn allocates nothing
};

}  // namespace quorvan

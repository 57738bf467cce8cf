#include "test/ScriptedPlay.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <system_error>
#include <utility>

#include "app/App.h"
#include "displays/CodePage437.h"
#include "displays/StreamTerminal.h"
#include "trace/NameFirst.h"

namespace quorvan::qdb {
namespace {

namespace fs = std::filesystem;

// Any name does: the transcript leaves it out.
constexpr const char* ADVENTURE = "TEST";

// A fresh folder under the system's temporary folder, removed with all it
// holds at the end.
class PlayFolder {
public:
    explicit PlayFolder(std::string& error) {
        std::error_code failed;
        std::string pattern = (fs::temp_directory_path(failed) / "qdb-test-XXXXXX").string();
        if (!failed && mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        else error = "cannot make a folder to play in: " + std::error_code(errno, std::generic_category()).message();
    }
    ~PlayFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;

    const fs::path& path() const noexcept { return path_; }

private:
    fs::path path_;
};

bool writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// The keys, one byte a read, so that it is known which line each key
// belongs to; and the transcript, noting where each line's output begins.
class Recorder : public TranscriptReader {
public:
    Recorder(const std::vector<KeyLine>& keys, ScriptedPlay& play) : play_(play) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            keys_ += keys[i].text + '\n';
            lineEnds_.push_back(keys_.size());
        }
        play_.typedFrom.assign(keys.size(), NOT_TYPED);
        play_.echoLine.assign(keys.size(), NOT_TYPED);
    }

    std::size_t read(std::span<char> buffer, bool wait) {
        if (next_ == keys_.size() || buffer.empty()) {
            if (wait) throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
            return 0;
        }
        while (next_ >= lineEnds_[line_]) ++line_;
        const bool first = next_ == (line_ == 0 ? 0 : lineEnds_[line_ - 1]);
        buffer[0] = keys_[next_++];
        if (first) play_.typedFrom[line_] = play_.transcript.size();
        echoOf_ = next_ == lineEnds_[line_] ? static_cast<int>(line_) : -1;
        return 1;
    }

    void transcriptText(std::string_view bytes) override {
        for (const char c : bytes) play_.transcript += codePage437Utf8(static_cast<std::uint8_t>(c));
        if (!bytes.empty()) echoOf_ = -1;
    }
    void transcriptLineEnd() override {
        play_.transcript += '\n';
        echoOf_ = -1;
    }
    // The first typed line is the adventure's name; a line typed at a prompt
    // belongs to the key line whose Enter ended it.
    void transcriptTyped(std::string_view text, bool entered) override {
        if (std::exchange(nameLine_, false)) {
            if (entered) play_.transcript += '\n';
            return;
        }
        if (echoOf_ >= 0 && entered) {
            const std::size_t lineEnd = play_.transcript.rfind('\n');
            play_.echoLine[static_cast<std::size_t>(echoOf_)] = lineEnd == std::string::npos ? 0 : lineEnd + 1;
        }
        for (const char c : text) play_.transcript += codePage437Utf8(static_cast<std::uint8_t>(c));
        if (entered) play_.transcript += '\n';
        echoOf_ = -1;
    }

private:
    ScriptedPlay& play_;
    std::string keys_;
    std::vector<std::size_t> lineEnds_;  // one past each line's Enter in keys_
    std::size_t next_ = 0;
    std::size_t line_ = 0;
    int echoOf_ = -1;  // the line whose Enter was the last key read, until other output comes
    bool nameLine_ = true;
};

// Hands the recorder to the stream as its source of keys without giving it away.
class RecorderInput : public StreamInput {
public:
    explicit RecorderInput(Recorder& recorder) : recorder_(recorder) {}
    std::size_t read(std::span<char> buffer, bool wait) override { return recorder_.read(buffer, wait); }

private:
    Recorder& recorder_;
};

}  // namespace

std::optional<ScriptedPlay> playScript(const DatabaseFiles& files, const std::vector<KeyLine>& keys,
                                       std::string& error) {
    PlayFolder folder(error);
    if (folder.path().empty()) return std::nullopt;
    const fs::path base = folder.path() / ADVENTURE;
    if (!writeFile(base.string() + ".DAT", files.data) || !writeFile(base.string() + ".REF", files.text)) {
        error = "cannot copy the adventure into " + folder.path().string();
        return std::nullopt;
    }
    ScriptedPlay play;
    Recorder recorder(keys, play);
    // No descriptor is read or written: the keys come from the recorder, and
    // the transcript goes to it rather than to the stream.
    StreamTerminal stream(-1, -1, std::make_unique<RecorderInput>(recorder));
    NameFirst terminal(stream, ADVENTURE);
    App app(terminal, folder.path(), &recorder);
    app.run();
    play.end = app.endReason();
    return play;
}

}  // namespace quorvan::qdb

/*
 * Translates the steps of one program into bytes and refuses results that would be read otherwise.
 * emit appends the bytes of each step and, alongside them, an origin that tells which step and
 * argument a byte came from; compile adds the closing zero and then checks the finished bytes,
 * using the origins to word the errors. Every byte appended to bytes_ therefore needs its entry in
 * origins_. bytes_, origins_ and failed_ are not reset, so a compiler serves one program.
 */
#include "ProgramCompiler.h"

#include "Image.h"

namespace quorvan::qdb {

std::string ProgramCompiler::describe(const ProgramStep& step) const {
    // Only a raw byte step may lack a token; for any other step the token is dereferenced below.
    if (step.kind == ProgramStep::Kind::BYTE) return "'byte " + std::to_string(step.byte) + "'";
    std::string text = std::string(step.negated ? "not " : "") + std::string(step.token->name);
    for (const Ref& arg : step.args) text.append(" ").append(arg.spelling());
    return "'" + text + "'";
}

void ProgramCompiler::emit(const ProgramStep& step) {
    if (step.kind == ProgramStep::Kind::BYTE) {
        bytes_ += toChar(static_cast<std::uint8_t>(step.byte));
        origins_.push_back({&step, -1});
        return;
    }
    const TokenInfo& token = *step.token;
    bytes_ += toChar(static_cast<std::uint8_t>(token.number | (step.negated ? NEGATION_MARK : 0)));
    origins_.push_back({&step, -1});
    for (int i = 0; i < token.argCount; ++i) {
        const ArgKind kind = token.args[static_cast<std::size_t>(i)];
        std::optional<std::uint8_t> value;
        if (static_cast<std::size_t>(i) < step.args.size()) {
            value = symbols_.resolve(step.args[static_cast<std::size_t>(i)], kind,
                                     "in " + describe(step) + ", the " + std::string(argKindName(kind)));
        } else if (kind == ArgKind::IGNORED) {
            // Only an argument of kind IGNORED may be left out of a step; a missing one of another
            // kind fails the program.
            value = IGNORED_DEFAULT;
        }
        if (!value) {
            failed_ = true;
            // Byte 1 keeps the later bytes in their places and cannot set off the zero check;
            // failed_ already makes compile return nothing.
            value = 1;
        }
        bytes_ += toChar(*value);
        origins_.push_back({&step, i});
    }
}

void ProgramCompiler::zeroFault(const Origin& origin, bool autoAction) {
    const ProgramStep& step = *origin.step;
    std::string hint;
    if (origin.arg >= 0 && step.token) {
        const ArgKind kind = step.token->args[static_cast<std::size_t>(origin.arg)];
        if (kind == ArgKind::LOCATION) hint = " (to test for nowhere use 'nowhere OBJECT'; to send there, 'remove OBJECT')";
        if (kind == ArgKind::COUNTER) hint = " (counter 0, moves, can only be the last argument of the last token)";
        if (kind == ArgKind::NUMBER) hint = " (compare with 1 instead: 'not at-least COUNTER 1' holds for 0)";
    }
    const std::string what = origin.arg < 0 ? "is byte 0" : "has an argument that is byte 0";
    d_.error(step.line, describe(step) + " " + what + ", and a zero byte ends " +
                            (autoAction ? "an auto action" : "a program") +
                            ": the bytes after it would be cut off. A zero may only be the program's last byte" + hint);
    failed_ = true;
}

void ProgramCompiler::byte26Fault(const Origin& origin) {
    const ProgramStep& step = *origin.step;
    const std::string what = origin.arg < 0 ? (step.token && step.token->number == 26 ? "is token 26, byte 26" : "is byte 26")
                                            : "has an argument that is byte 26";
    d_.error(step.line, describe(step) + " " + what +
                            ", which ends the data file for the interpreter, and auto actions stand in the data file" +
                            (origin.arg < 0 ? " (an action program, in the text file, may use it)" : ""));
    failed_ = true;
}

std::optional<Bytes> ProgramCompiler::compile(const std::vector<ProgramStep>& steps, bool autoAction, int line) {
    for (const ProgramStep& step : steps) emit(step);
    // The closing zero; an auto action starting with a zero byte is read on
    // to the next zero, so it needs one more.
    const std::size_t minimum = autoAction ? 2 : 1;
    // A zero that the last step wrote serves as the closing one: bytes 5 0 stay as they are, while
    // an auto action of a single byte 0 becomes 0 0.
    while (bytes_.size() < minimum || bytes_.back() != '\0') {
        bytes_ += '\0';
        origins_.push_back({});
    }
    const std::size_t firstChecked = autoAction ? 1 : 0;
    // The last byte is left out because a zero may stand there, and so is the first byte of an
    // auto action, where a zero does not end it.
    for (std::size_t i = firstChecked; i + 1 < bytes_.size(); ++i) {
        if (bytes_[i] == '\0' && origins_[i].step) {
            zeroFault(origins_[i], autoAction);
            // One report is enough, as the bytes after the first zero would be cut off anyway.
            break;
        }
    }
    if (autoAction) {
        for (std::size_t i = 0; i < bytes_.size(); ++i) {
            if (byteAt(bytes_, i) == END_OF_TEXT && origins_[i].step) byte26Fault(origins_[i]);
        }
        if (byteAt(bytes_, 0) == END_MARK) {
            d_.error(line, "an auto action cannot begin with byte 255: the loader takes it for the end mark");
            failed_ = true;
        }
    } else if (bytes_.size() > MAX_TEXT_RECORDS * RECORD_SIZE) {
        // Eight records of 32 bytes make 256, the closing zero included.
        d_.error(line, "the program is " + std::to_string(bytes_.size()) +
                           " bytes long; a program in the text file holds at most eight records (256 bytes)");
        failed_ = true;
    }
    if (failed_) return std::nullopt;
    return bytes_;
}

}  // namespace quorvan::qdb

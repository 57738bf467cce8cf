/*
 * Turns one program into its bytes and decides whether they can be stored. compile reads the steps
 * one by one, emit makes a token byte and argument bytes of each, and put appends them while it
 * notes the bytes the interpreter would misread. These notes are reported only after the last
 * step, and a fault of any kind means that no bytes are returned. Bytes and notes gather in
 * members, so one object serves for one program.
 */
#include "build/ProgramCompiler.h"

#include "database/FileFormat.h"
#include "source/Cursor.h"
#include "source/Lexer.h"
#include "source/ProgramReader.h"

namespace quorvan::qdb {

std::string ProgramCompiler::describe(const ProgramStep& step) const {
    // A byte step is answered first, because the rest of the method reads step.token.
    if (step.kind == ProgramStep::Kind::BYTE) return "'byte " + std::to_string(step.byte) + "'";
    std::string text = std::string(step.negated ? "not " : "") + std::string(step.token->name);
    for (const Ref& arg : step.args) text.append(" ").append(arg.spelling());
    return "'" + text + "'";
}

// One byte of the step (arg -1: the token byte itself), with the faults it
// makes known.
void ProgramCompiler::put(std::uint8_t byte, const ProgramStep& step, int arg) {
    // A zero is at fault only if another byte follows, so it waits here for the next call. In 5 0
    // 7 the 7 turns the waiting zero into the fault; in 5 0 nothing follows, and compile takes
    // that zero as the closing one.
    if (zeroCandidate_ && !zeroFault_) zeroFault_ = std::move(zeroCandidate_);
    zeroCandidate_.reset();
    // A zero as the first byte does not end an auto action, so there the test begins with the
    // second byte.
    const std::size_t firstChecked = autoAction_ ? 1 : 0;
    if (byte == 0 && !zeroFault_ && bytes_.size() >= firstChecked) zeroCandidate_ = Report{step.position(), zeroFault(step, arg)};
    if (autoAction_ && byte == END_OF_TEXT) byte26Faults_.emplace_back(step.position(), byte26Fault(step, arg));
    bytes_ += toChar(byte);
}

void ProgramCompiler::emit(const ProgramStep& step) {
    if (step.kind == ProgramStep::Kind::BYTE) {
        put(static_cast<std::uint8_t>(step.byte), step, -1);
        return;
    }
    const TokenInfo& token = *step.token;
    put(static_cast<std::uint8_t>(token.number | (step.negated ? NEGATION_MARK : 0)), step, -1);
    for (int i = 0; i < token.argCount; ++i) {
        const ArgKind kind = token.args[static_cast<std::size_t>(i)];
        std::optional<std::uint8_t> value;
        if (static_cast<std::size_t>(i) < step.args.size()) {
            value = symbols_.resolve(step.args[static_cast<std::size_t>(i)], kind,
                                     "in " + describe(step) + ", the " + std::string(argKindName(kind)));
        } else if (kind == ArgKind::IGNORED) {
            value = IGNORED_DEFAULT;
        }
        // The 1 lets the compile go on to find more faults. Being neither 0 nor 26, it adds no
        // false one in put, and failed_ keeps the bytes from being returned.
        if (!value) {
            failed_ = true;
            value = 1;
        }
        put(*value, step, i);
    }
}

std::string ProgramCompiler::zeroFault(const ProgramStep& step, int arg) const {
    std::string hint;
    // Only an argument has a kind to give a hint for; arg is -1 for a token byte and for a raw
    // byte step.
    if (arg >= 0 && step.token) {
        const ArgKind kind = step.token->args[static_cast<std::size_t>(arg)];
        if (kind == ArgKind::LOCATION) hint = " (to test for nowhere use 'nowhere OBJECT'; to send there, 'remove OBJECT')";
        if (kind == ArgKind::COUNTER) hint = " (counter 0, moves, can only be the last argument of the last token)";
        if (kind == ArgKind::NUMBER) hint = " (compare with 1 instead: 'not at-least COUNTER 1' holds for 0)";
    }
    const std::string what = arg < 0 ? "is byte 0" : "has an argument that is byte 0";
    return describe(step) + " " + what + ", and a zero byte ends " + (autoAction_ ? "an auto action" : "a program") +
           ": the bytes after it would be cut off. A zero may only be the program's last byte" + hint;
}

std::string ProgramCompiler::byte26Fault(const ProgramStep& step, int arg) const {
    const std::string what = arg < 0 ? (step.token && step.token->number == 26 ? "is token 26, byte 26" : "is byte 26")
                                     : "has an argument that is byte 26";
    return describe(step) + " " + what +
           ", which ends the data file for the interpreter, and auto actions stand in the data file" +
           (arg < 0 ? " (an action program, in the text file, may use it)" : "");
}

std::optional<Bytes> ProgramCompiler::compile(const ProgramSource& program, bool autoAction, int line) {
    autoAction_ = autoAction;
    // The parse has read this text already and reported its faults.
    Diagnostics reread(d_.file());
    Lexer lexer(program.text, program.line, reread, program.column);
    Cursor cursor({}, program.line, [&lexer](SourceLine& l) { return lexer.nextLine(l); });
    ProgramReader reader(cursor, reread);
    for (ProgramStep step; reader.next(step);) emit(step);
    // The closing zero; an auto action starting with a zero byte is read on
    // to the next zero, so it needs one more.
    const std::size_t minimum = autoAction ? 2 : 1;
    while (bytes_.size() < minimum || bytes_.back() != '\0') bytes_ += '\0';
    // The closing zeros were appended without put, so they cannot confirm a waiting zero as a
    // fault.
    if (zeroFault_) d_.error(zeroFault_->first, zeroFault_->second);
    for (const Report& fault : byte26Faults_) d_.error(fault.first, fault.second);
    failed_ = failed_ || zeroFault_ || !byte26Faults_.empty();
    if (autoAction) {
        // The padding above left at least two bytes, so index 0 exists even for an empty program,
        // which becomes 0 0.
        if (byteAt(bytes_, 0) == END_MARK) {
            d_.error(line, "an auto action cannot begin with byte 255: the loader takes it for the end mark");
            failed_ = true;
        }
    } else if (bytes_.size() > MAX_TEXT_RECORDS * RECORD_SIZE) {
        // The size counts the closing zero: 256 bytes of steps that end in another value become
        // 257 and are refused.
        d_.error(line, "the program is " + std::to_string(bytes_.size()) +
                           " bytes long; a program in the text file holds at most eight records (256 bytes)");
        failed_ = true;
    }
    if (failed_) return std::nullopt;
    return std::move(bytes_);
}

}  // namespace quorvan::qdb

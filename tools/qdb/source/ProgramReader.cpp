/*
 * Turns the words under a cursor into program steps, one for each call of next. next skips
 * separators, takes an optional "not" or "else", and then reads either a raw byte or a token,
 * whose arguments token() collects by the token's own table entry. A step without a usable token
 * name is reported and skipped, and the loop goes on to the one after it. Other faults are
 * reported, but the step is still handed out, so a caller must not take a returned step as free of
 * faults.
 */
#include "source/ProgramReader.h"

#include "common/Suggestions.h"
#include "common/Words.h"

namespace quorvan::qdb {
namespace {

std::string argList(const TokenInfo& token) {
    std::string list;
    for (int i = 0; i < token.argCount; ++i) {
        if (i > 0) list += ", ";
        list += argKindName(token.args[static_cast<std::size_t>(i)]);
    }
    return list;
}

const std::vector<std::string>& tokenNames() {
    // Built from TOKENS on the first call and kept, since only an unknown token needs the list.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const TokenInfo& token : TOKENS) list.emplace_back(token.name);
        return list;
    }();
    return names;
}

}  // namespace

bool ProgramReader::next(ProgramStep& step) {
    for (c_.skipSeparators(); !c_.atEnd(); c_.skipSeparators()) {
        // Clears what the previous step left in the caller's object, such as its arguments and its
        // mark.
        step = ProgramStep{};
        step.line = c_.line();
        step.column = c_.position().column;
        // Both words set the same mark; the step does not keep which one was written.
        if (c_.peekWord("not") || c_.peekWord("else")) {
            c_.next();
            step.negated = true;
        }
        const Lexeme* l = c_.peek();
        if (!l || l->type != LexemeType::WORD) {
            // The loop has already ruled out an empty cursor, so a missing lexeme here means that
            // "not" or "else" was the last word.
            d_.error(step.position(), l ? "a token name expected, found " + describe(*l) : "a token name expected after not");
            c_.skipStep(step.line);
            continue;
        }
        // Taken before next() moves the cursor, so that an unknown token is reported at its own
        // word and not at a "not" before it.
        const Position wordAt = l->position();
        const std::string word = lowerCase(c_.next().text);
        // Tested before the token table is searched, so "byte" is always the raw form.
        if (word == "byte") {
            step.kind = ProgramStep::Kind::BYTE;
            const auto value = readInteger(c_, d_, "byte");
            // A value such as 300 is reported but still stored in the step as written.
            if (value && (*value < 0 || *value > 255)) d_.error(step.position(), "byte " + std::to_string(*value) + " is no byte (0..255)");
            if (value) step.byte = *value;
            if (step.negated) d_.error(step.position(), "'not' cannot stand before a raw byte; write the byte with its mark");
            return true;
        }
        if (token(step, word, wordAt)) return true;
    }
    return false;
}

bool ProgramReader::token(ProgramStep& step, const std::string& word, Position wordAt) {
    step.token = tokenByName(word);
    // The next word is looked at only to improve the message: for "light on" it tries light-on and
    // suggests it if that is a token. Otherwise the suggestion comes from the list of names.
    if (!step.token) {
        // Token names join their words with hyphens: "light on" is light-on.
        const Lexeme* after = c_.peek();
        const std::string joined =
            after && after->type == LexemeType::WORD ? word + "-" + lowerCase(after->text) : std::string();
        const bool joins = !joined.empty() && tokenByName(joined) != nullptr;
        d_.error(wordAt, "unknown token '" + word + "'" +
                             (joins ? " (did you mean '" + joined + "'?)" : didYouMean(word, tokenNames())));
        c_.skipStep(step.line);
        return false;
    }
    for (int i = 0; i < step.token->argCount; ++i) {
        const ArgKind kind = step.token->args[static_cast<std::size_t>(i)];
        if (kind == ArgKind::IGNORED && !c_.peekPunct('=')) break;  // optional; qdb writes its own byte
        // A separator or the program's end before the last argument gives one error for the whole
        // step, which keeps the arguments read so far.
        if (c_.atEnd() || c_.peekPunct(',') || c_.peekPunct(':') || c_.peekPunct(';')) {
            d_.error(step.position(), "'" + word + "' needs " + std::to_string(step.token->argCount) +
                                    (step.token->argCount == 1 ? " argument (" : " arguments (") +
                                    argList(*step.token) + ")");
            break;
        }
        // A reference that cannot be read adds nothing, so step.args may be shorter than argCount.
        if (auto r = readRef(c_, d_, std::string(argKindName(kind)))) step.args.push_back(*r);
    }
    return true;
}

}  // namespace quorvan::qdb

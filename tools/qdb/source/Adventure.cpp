/*
 * Spells a reference for messages: a raw 12 gives =12, a number 12 gives 12.
 */
#include "source/Adventure.h"

namespace quorvan::qdb {

std::string Ref::spelling() const {
    switch (kind) {
        case Kind::NAME: return name;
        case Kind::NUMBER: return std::to_string(value);
        case Kind::RAW: return "=" + std::to_string(value);
    }
    return name;
}

}  // namespace quorvan::qdb

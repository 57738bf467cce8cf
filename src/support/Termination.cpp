/*
 * One flag carries the request from request() to the later check that throws.
 */
#include "support/Termination.h"

#include <csignal>

#include "support/ProgramEnd.h"

namespace quorvan::termination {
namespace {

// Nothing sets it back to 0, so later checks throw too.
volatile std::sig_atomic_t requestedFlag = 0;

}  // namespace

void request() noexcept { requestedFlag = 1; }

bool requested() noexcept { return requestedFlag != 0; }

void endRunIfRequested() {
    if (requested()) throw ProgramEnd(ProgramEnd::Reason::SIGNAL);
}

}  // namespace quorvan::termination

#pragma once
// The request to end the run that a terminating signal (SIGTERM, SIGHUP,
// SIGINT) makes. The signal handler only records it; every wait for a key and
// every piece of work that can last (reading a file, an open that blocks)
// looks at it and ends the run through ProgramEnd, so a signal is never
// reported as a failure and the terminal is restored on the way out.

namespace quorvan::termination {

// Records the request. Safe inside a signal handler.
void request() noexcept;
bool requested() noexcept;
// Throws ProgramEnd(SIGNAL) when a request has been made.
void endRunIfRequested();

}  // namespace quorvan::termination

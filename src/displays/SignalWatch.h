#pragma once
// Signals that end the run (SIGTERM, SIGHUP, SIGINT) or change the terminal's size
// (SIGWINCH). The handlers only set a flag and wake the wait for input
// through a pipe, so a blocked wait notices them at once and nothing unsafe
// runs inside a handler. The termination request itself is kept in
// support/Termination.h, where file reading that can last looks at it too.

namespace quorvan::signalWatch {

// Installs the handlers (once per process; later calls do nothing).
void watchTermination();
void watchResize();

// The read end of the wake-up pipe, or -1 before anything is watched.
int wakeDescriptor();
// Empties the wake-up pipe after a wake.
void drainWake();

bool terminationRequested();
// True once after each change of the terminal's size.
bool takeResize();

}  // namespace quorvan::signalWatch

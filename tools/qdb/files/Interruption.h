#pragma once
// While files are being replaced, SIGTERM, SIGINT and SIGHUP only record a
// request to end (support/Termination.h), and a wait they come in returns
// with EINTR: the replacement is undone when nothing is in place yet and
// finished once it has begun, and qdb ends by the signal afterwards
// (endIfInterrupted, from main). Outside, they end qdb at once, which
// leaves nothing half done: no output is replaced before this holds.

namespace quorvan::qdb {

class SignalsDeferred {
public:
    SignalsDeferred();
    ~SignalsDeferred();
    SignalsDeferred(const SignalsDeferred&) = delete;
    SignalsDeferred& operator=(const SignalsDeferred&) = delete;
};

// The signal that asked qdb to end while one was deferred, or 0.
int deferredSignal() noexcept;

// Ends the process by the deferred signal, with its default action, when
// there was one; returns otherwise.
void endIfInterrupted();

}  // namespace quorvan::qdb

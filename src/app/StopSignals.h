#pragma once
// SIGINT and SIGTERM as a request to stop, for runs without a window (with one, SDL turns them into a quit
// event). While a StopSignals lives, either signal only raises a flag that the main loop reads between frames,
// so the run ends after a whole frame and still writes its dump and recording; the handlers that were there
// before come back when it goes.

#include <csignal>

namespace skyline {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// The signal that asked to stop (SIGINT or SIGTERM), 0 while none has.
    static int Received();
    /// True while a StopSignals holds the handlers (a run without a window is under way).
    static bool Listening();

private:
    struct sigaction m_previousInterrupt {};
    struct sigaction m_previousTerminate {};
};

}  // namespace skyline

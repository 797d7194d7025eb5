/*
 * Installs one handler for both signals and keeps the latest signal number in a process-wide flag,
 * which the static methods read.
 */
#include "app/StopSignals.h"

#include <atomic>

namespace skyline {

namespace {

volatile std::sig_atomic_t g_received = 0;
std::atomic<bool> g_listening = false;

// Runs in signal context, so it only stores to a volatile sig_atomic_t.
extern "C" void RecordStopSignal(int signal) {
    g_received = signal;
}

}  // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers go in, so a signal arriving during setup is kept.
    g_received = 0;
    struct sigaction action {};
    action.sa_handler = RecordStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_previousInterrupt);
    sigaction(SIGTERM, &action, &m_previousTerminate);
    g_listening = true;
}

StopSignals::~StopSignals() {
    g_listening = false;
    sigaction(SIGINT, &m_previousInterrupt, nullptr);
    sigaction(SIGTERM, &m_previousTerminate, nullptr);
}

int StopSignals::Received() {
    return g_received;
}

bool StopSignals::Listening() {
    return g_listening;
}

}  // namespace skyline

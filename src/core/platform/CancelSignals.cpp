/*
 * Installs one handler for SIGINT and SIGTERM while the object lives and puts the previous
 * handlers back when it is destroyed. The handler records which signal came and sets a
 * process-wide atomic flag, which callers poll through flag().
 */
#include "core/platform/CancelSignals.h"

#include <csignal>

namespace vantorim::platform {

namespace {

std::atomic_bool g_cancel{false};
volatile std::sig_atomic_t g_signal = 0;
struct sigaction g_oldInt, g_oldTerm;

extern "C" void onCancelSignal(int sig) {
  // Only async-signal-safe work: a lock-free store and a sig_atomic_t.
  g_signal = sig;
  g_cancel.store(true, std::memory_order_relaxed);
}

}  // namespace

static_assert(std::atomic_bool::is_always_lock_free);

CancelSignals::CancelSignals() {
  // Reset so that a new object starts uncancelled even after an earlier one saw a signal.
  g_cancel = false;
  g_signal = 0;
  struct sigaction sa = {};
  sa.sa_handler = onCancelSignal;
  sigemptyset(&sa.sa_mask);
  // SA_RESETHAND restores the default action after the first signal, so a second one ends the
  // process. SA_RESTART keeps interrupted system calls from failing with EINTR.
  sa.sa_flags = SA_RESETHAND | SA_RESTART;
  ::sigaction(SIGINT, &sa, &g_oldInt);
  ::sigaction(SIGTERM, &sa, &g_oldTerm);
}

CancelSignals::~CancelSignals() {
  ::sigaction(SIGINT, &g_oldInt, nullptr);
  ::sigaction(SIGTERM, &g_oldTerm, nullptr);
}

const std::atomic_bool* CancelSignals::flag() const { return &g_cancel; }

int CancelSignals::signalNumber() const { return g_signal; }

int CancelSignals::exitStatus() const { return g_signal ? 128 + g_signal : 0; }

}  // namespace vantorim::platform

#pragma once
// SIGINT and SIGTERM turned into a cancel flag for the lifetime of the object:
// the handler only sets an atomic flag and records the signal, so a run stops
// between items and leaves its log complete. A second signal of the same kind
// ends the process the usual way.

#include <atomic>

namespace vantorim::platform {

class CancelSignals {
public:
  CancelSignals();
  ~CancelSignals();
  CancelSignals(const CancelSignals&) = delete;
  CancelSignals& operator=(const CancelSignals&) = delete;

  const std::atomic_bool* flag() const;
  // The signal that set the flag, 0 while none came.
  int signalNumber() const;
  // The shell's exit status for the signal: 128 + its number (130, 143); 0 when none came.
  int exitStatus() const;
};

}  // namespace vantorim::platform

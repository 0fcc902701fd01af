#pragma once
// Stops a running command line at a point of the test's choosing: the
// signal goes once `reached()` holds, unless the program ended before.

#include <QProcess>

#include <functional>

#include <signal.h>
#include <sys/types.h>

namespace vantorim::test {

// Sends `sig` to `process` as soon as `reached()` holds and waits for it to
// end; false when the program had ended by itself before that.
inline bool signalWhen(QProcess& process, int sig, const std::function<bool()>& reached) {
  while (!reached()) {
    if (process.waitForFinished(1)) return false;
  }
  ::kill(pid_t(process.processId()), sig);
  process.waitForFinished();
  return true;
}

}  // namespace vantorim::test

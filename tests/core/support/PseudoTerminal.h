#pragma once
// Runs the command-line program with its standard error on a pseudo-terminal,
// as in a user's terminal window, and its standard output on a pipe.

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace vantorim::test {

struct TerminalRun {
  int rc = -1;
  QByteArray out;       // standard output
  QByteArray terminal;  // what the terminal received (standard error)
};

// Empty when no pseudo-terminal or process could be had. With
// `outputOnTerminal`, standard output goes to the terminal instead
// (`terminal` then holds it, `out` standard error).
std::optional<TerminalRun> runCliOnTerminal(const QStringList& args, bool outputOnTerminal = false);

// A pseudo-terminal pair for tests of terminal checks; both closed with the object.
class PseudoTerminal {
public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  bool ok() const { return m_master >= 0; }
  int master() const { return m_master; }
  int slave() const { return m_slave; }

private:
  int m_master = -1;
  int m_slave = -1;
};

}  // namespace vantorim::test

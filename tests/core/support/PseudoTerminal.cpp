#include "support/PseudoTerminal.h"

#include "support/TestEnvironment.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace vantorim::test {

PseudoTerminal::PseudoTerminal() {
  if (::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0) m_master = m_slave = -1;
}

PseudoTerminal::~PseudoTerminal() {
  if (m_master >= 0) ::close(m_master);
  if (m_slave >= 0) ::close(m_slave);
}

std::optional<TerminalRun> runCliOnTerminal(const QStringList& args, bool outputOnTerminal) {
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return std::nullopt;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    ::close(master);
    ::close(slave);
    return std::nullopt;
  }
  const QByteArray program = QFile::encodeName(cliPath());
  std::vector<QByteArray> argBytes{program};
  for (const QString& a : args) argBytes.push_back(QFile::encodeName(a));
  std::vector<char*> argv;
  for (QByteArray& a : argBytes) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    ::setsid();
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(outputOnTerminal ? slave : pipeFds[1], 1);
    ::dup2(outputOnTerminal ? pipeFds[1] : slave, 2);
    ::close(master);
    ::close(pipeFds[0]);
    ::execv(program.constData(), argv.data());
    ::_exit(127);
  }
  ::close(slave);
  ::close(pipeFds[1]);
  TerminalRun run;
  pollfd fds[2] = {{pipeFds[0], POLLIN, 0}, {master, POLLIN, 0}};
  QByteArray* into[2] = {&run.out, &run.terminal};
  int open = 2;
  char buffer[4096];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, n);
      } else if (n == 0 || errno != EINTR) {  // the terminal gives EIO once its last writer has gone
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace vantorim::test

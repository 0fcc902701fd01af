#pragma once
// Shared fixtures for core tests: an isolated home, temporary folders and the
// conformance corpus.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace vantorim::test {

// A temporary folder removed with the object; paths inside it are built with path().
class TempDir {
public:
  TempDir();
  QString path() const { return m_dir.path(); }
  QString path(const QString& relative) const { return m_dir.path() + '/' + relative; }
  // Writes bytes to a file below the folder, creating parent folders.
  QString write(const QString& relative, const QByteArray& bytes) const;
  // Creates a folder (with parents) below the folder.
  QString mkdir(const QString& relative) const;

private:
  QTemporaryDir m_dir;
};

QByteArray readAll(const QString& path);

// The folder of real files from other programs; empty when it is absent.
// Tests use VANTORIM_SKIP_WITHOUT_CORPUS to skip with a clear message.
QString corpusDir();

// Path of the command-line program built beside the tests.
QString cliPath();

// One run of the command-line program: exit code and both outputs.
struct CliRun {
  int rc = -1;
  QByteArray out;
  QByteArray err;
  QJsonObject json() const;  // the standard output read as a JSON object
};
CliRun runCli(const QStringList& args);

// Runs `body` as a user without privileges, so that folder permissions apply:
// directly when the tests run as an ordinary user; as root, in a forked child
// that gives the tree `tree` to the user "nobody" and drops to it. The body's
// bytes come back; empty optional when the child could not be run.
std::optional<QByteArray> runUnprivileged(const QString& tree, const std::function<QByteArray()>& body);

// Whether entries can be given to another account (the tests run as root).
bool canActAsAnotherUser();
// Gives an entry (a link itself, not its target) to the user "nobody", as if
// another account had made it; false when that is not possible.
bool giveToAnotherUser(const QString& path);
// Plants a symbolic link `link` -> `target` that belongs to the user "nobody".
bool plantForeignLink(const QString& target, const QString& link);

}  // namespace vantorim::test

#define VANTORIM_SKIP_WITHOUT_SECOND_USER()                                                    \
  do {                                                                                         \
    if (!::vantorim::test::canActAsAnotherUser())                                              \
      GTEST_SKIP() << "needs root to make entries of a second account (user nobody)";          \
  } while (0)

#define VANTORIM_SKIP_WITHOUT_CORPUS(sub)                                                     \
  do {                                                                                         \
    if (::vantorim::test::corpusDir().isEmpty() ||                                             \
        !QFileInfo::exists(::vantorim::test::corpusDir() + "/" + QString(sub)))               \
      GTEST_SKIP() << "conformance corpus not found at " << VANTORIM_CORPUS_DIR << "/" << sub; \
  } while (0)

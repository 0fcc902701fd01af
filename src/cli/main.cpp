// vantorim-cli: the engines of Vantorim Steerhall from the command line.

#include "CommandRegistry.h"

#include "core/app/OptionValues.h"
#include "core/app/Settings.h"
#include "core/platform/NativePath.h"
#include "core/platform/ProcessMemory.h"

#include <QCoreApplication>

#include <cstring>

using namespace vantorim::cli;

namespace {

void printHelp() {
  out() << "Usage: vantorim-cli <command> [options]\n"
           "       vantorim-cli --help | --version\n\n"
           "Commands:\n";
  for (const auto& c : commands()) out() << "  " << c.name.leftJustified(16) << c.summary << '\n';
  out() << "\n'vantorim-cli <command> --help' describes a command.\n";
  out().flush();
}

}  // namespace

int main(int argc, char** argv) {
  vantorim::platform::keepFreedMemoryForReuse();  // one command, then the process ends
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("vantorim-cli");
  QCoreApplication::setApplicationVersion(VANTORIM_VERSION);
  // Arguments are taken as the bytes they are: a file name that is not valid
  // UTF-8 reaches the engines unchanged (QCoreApplication::arguments() would
  // replace such bytes).
  QStringList args;
  for (int i = 1; i < argc; ++i) args << vantorim::platform::pathFromNative(argv[i], qsizetype(std::strlen(argv[i])));
  if (args.isEmpty() || args.first() == "--help" || args.first() == "-h") {
    printHelp();
    return args.isEmpty() ? 2 : 0;
  }
  if (args.first() == "--version") {
    out() << "vantorim-cli " << VANTORIM_VERSION << '\n';
    return 0;
  }
  // Every run the command begins prunes the journal by the settings' limits.
  vantorim::app::applyJournalLimits(vantorim::app::SettingsStore().readAll());
  const QString name = args.takeFirst();
  for (const auto& c : commands()) {
    if (c.name == name) {
      const int rc = c.run(args);
      out().flush();
      err().flush();
      return rc;
    }
  }
  err() << "vantorim-cli: unknown command '" << name << "'; see --help\n";
  return 2;
}

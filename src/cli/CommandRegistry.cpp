/*
 * Keeps the subcommands in one list sorted by name, to which each subcommand file adds itself at
 * static initialization, and gives the UTF-8 text streams on standard output and error that every
 * command writes through. writePath bypasses those streams for names whose bytes a text stream
 * could not carry.
 */
#include "CommandRegistry.h"

#include "core/platform/NativePath.h"

#include <algorithm>
#include <cstdio>

namespace vantorim::cli {

namespace {
std::vector<Command>& registry() {
  // A function-local static is built on its first call, so registrations made from other files'
  // static initializers find the list ready, in whatever order those files start.
  static std::vector<Command> list;
  return list;
}
}  // namespace

bool registerCommand(Command command) {
  auto& list = registry();
  // Finds the first command whose name is not less than the new one, so inserting there keeps the
  // list sorted by name. A duplicate name goes in front of the existing entry.
  const auto pos = std::lower_bound(list.begin(), list.end(), command.name,
                                    [](const Command& c, const QString& n) { return c.name < n; });
  list.insert(pos, std::move(command));
  return true;
}

const std::vector<Command>& commands() { return registry(); }

QTextStream& out() {
  static QTextStream stream(stdout);
  return stream;
}

QTextStream& err() {
  static QTextStream stream(stderr);
  return stream;
}

void writePath(QTextStream& stream, const QString& path) {
  if (!platform::holdsRawBytes(path)) {
    stream << path;
    return;
  }
  // The text stream would replace the raw bytes; write them past it, in order.
  stream.flush();
  // Every stream other than err() is taken to be standard output.
  FILE* file = &stream == &err() ? stderr : stdout;
  const QByteArray bytes = platform::nativePath(path);
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file);
  std::fflush(file);
}

}  // namespace vantorim::cli

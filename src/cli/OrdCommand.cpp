// vantorim-cli ord: folder-tree files (*.ord): print one, make one from a
// folder, create its folders below a target.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/folders/FolderStructure.h"
#include "core/formats/FolderTree.h"
#include "core/platform/CancelSignals.h"
#include "core/platform/DirectoryWalker.h"

#include <functional>

using namespace vantorim::formats;
namespace support = vantorim::cli::support;
using vantorim::cli::err;
using vantorim::cli::out;

namespace {

// Turns the children of node, not node itself, into JSON, going down recursively; a leaf gets no
// "children" key, so an empty tree gives an empty array.
QJsonArray childrenToJson(const FolderNode& node) {
  QJsonArray a;
  for (const auto& c : node.children) {
    QJsonObject o{{"name", c->name}};
    if (!c->children.empty()) o["children"] = childrenToJson(*c);
    a.append(o);
  }
  return a;
}

// Prints whatever was loaded even when loading failed partway, then reports the error and returns
// kExitRefused.
int printTree(const QString& file, bool json) {
  FolderTree tree;
  const FolderTreeReadResult r = loadFolderTreeFile(file, tree);
  if (json) {
    QJsonObject o{{"tree", childrenToJson(tree.root())}, {"ok", r.ok}};
    if (!r.ok) o["error"] = r.error;
    support::printJson(o);
  } else {
    for (const FolderNode* n : tree.preOrder()) {
      // Two spaces per depth level: a node of depth 3 gets 6 spaces before its name.
      out() << QString(2 * n->depth(), u' ');
      vantorim::cli::writePath(out(), n->name);
      out() << '\n';
    }
  }
  if (!r.ok) {
    err() << "vantorim-cli ord: " << r.error << '\n';
    return support::kExitRefused;
  }
  return support::kExitOk;
}

// The folders of a folder into a new folder-tree file.
int readIntoFile(const QString& folder, const QString& file, bool replace, bool json) {
  // existingFolders reports a missing folder itself; only the first folder of the result is used.
  const auto folders = support::existingFolders({folder});
  if (!folders) return support::kExitRefused;
  const QString target = support::absolutePath(file);
  // Any existing path, folder included, blocks the write unless --replace is given.
  if (!replace && vantorim::platform::statPath(target).ok) {
    err() << "vantorim-cli ord: " << target << " exists; give --replace to write over it\n";
    return support::kExitRefused;
  }
  const vantorim::platform::CancelSignals stopSignals;
  FolderTree tree;
  if (!vantorim::folders::readTreeFromDisk(folders->first(), tree, nullptr, stopSignals.flag())) {
    // When a signal stopped the reading, its exit status is returned without the "cannot read"
    // message.
    if (stopSignals.exitStatus()) return stopSignals.exitStatus();
    err() << "vantorim-cli ord: cannot read " << folders->first() << "; nothing written\n";
    return support::kExitRefused;
  }
  QString error;
  // The folders were read but the file could not be written, so the status is kExitSomeFailed, not
  // a refusal.
  if (!saveFolderTreeFile(target, tree, error)) {
    err() << "vantorim-cli ord: " << error << '\n';
    return support::kExitSomeFailed;
  }
  // Names that are not UTF-8 cannot be kept exactly in the text: each is told.
  const QStringList notKept = namesNotKeptExactly(tree);
  if (json) {
    support::printJson(QJsonObject{{"file", target}, {"folders", tree.nodeCount()},
                                   {"notKept", QJsonArray::fromStringList(notKept)}});
  } else {
    for (const QString& path : notKept) {
      err() << "not kept exactly (not UTF-8, written with '?'): ";
      vantorim::cli::writePath(err(), path);
      err() << '\n';
    }
    err() << tree.nodeCount() << " folders written to " << target << '\n';
  }
  // The file was written, but a name written with '?' still makes the status kExitSomeFailed (1).
  return notKept.isEmpty() ? support::kExitOk : support::kExitSomeFailed;
}

int createFromFile(const QString& folder, const QString& file, bool json) {
  const auto folders = support::existingFolders({folder});
  if (!folders) return support::kExitRefused;
  FolderTree tree;
  // The file path is made absolute before loading, as readIntoFile does for the file it writes.
  const FolderTreeReadResult r = loadFolderTreeFile(support::absolutePath(file), tree);
  if (!r.ok) {
    // Half a tree is not what the file asks for: nothing is created.
    err() << "vantorim-cli ord: " << r.error << "; nothing was created\n";
    return support::kExitRefused;
  }
  const vantorim::platform::CancelSignals stopSignals;
  vantorim::common::RunHooks hooks;
  hooks.cancel = stopSignals.flag();
  // The Ctrl-C flag goes in through the hooks, so createStructure can stop between folders.
  const vantorim::folders::StructureOutcome o = vantorim::folders::createStructure(tree, folders->first(), hooks);
  // A run that could not be recorded in the journal made nothing.
  if (!o.refusal.isEmpty()) {
    err() << "vantorim-cli ord: nothing was created: " << o.refusal << '\n';
    return support::kExitRefused;
  }
  if (json) {
    QJsonArray failures;
    // Each failure is reported with its path and reason; the count in the text summary below comes
    // from the same list.
    for (const auto& f : o.failures) failures.append(QJsonObject{{"path", f.oldPath}, {"reason", f.reason}});
    QJsonObject result{{"created", o.created},
                       {"existed", QJsonArray::fromStringList(o.existing)},
                       {"failures", failures},
                       {"cancelled", o.cancelled},
                       {"stoppedByJournal", o.stoppedByJournal}};
    // journalRun is left out when it is 0.
    if (o.journalRun != 0) result["journalRun"] = double(o.journalRun);
    support::printJson(result);
  } else {
    for (const QString& path : o.existing) {
      out() << "exists: ";
      vantorim::cli::writePath(out(), path);
      out() << '\n';
    }
    for (const auto& f : o.failures) {
      err() << "failed: ";
      vantorim::cli::writePath(err(), f.oldPath);
      err() << ": " << f.reason << '\n';
    }
    // The text shows o.existed as a count, while the JSON lists the paths of o.existing.
    err() << o.created << " created, " << o.existed << " existed already, " << o.failures.size() << " failed\n";
  }
  // A journal stop is checked before a signal, so a run stopped by the journal ends with
  // kExitSomeFailed even if a signal also came.
  if (o.stoppedByJournal) {
    err() << "vantorim-cli ord: stopped: the journal could not be written (" << o.journalError << "); the "
          << o.created << " folders created before are on record\n";
    return support::kExitSomeFailed;
  }
  if (o.cancelled) return stopSignals.exitStatus() ? stopSignals.exitStatus() : 130;
  // Folders that already existed are not failures; only o.failures decides between 0 and 1.
  return o.failures.isEmpty() ? support::kExitOk : support::kExitSomeFailed;
}

// Sends the run to one of the three modes: --create or --read need FOLDER and FILE in that order,
// and without either there must be exactly one FILE to print.
int runOrd(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Folder-tree files (*.ord): one line per folder, indented by TABs or spaces, one\n"
      "level each.\n\n"
      "  ord FILE                 print the tree; reading stops at a line indented more than\n"
      "                           one level deeper than the line before: the folders read so\n"
      "                           far are printed and the exit status is 2\n"
      "  ord --read FOLDER FILE   write the subfolders of FOLDER (no links, no folders\n"
      "                           beginning with '.', same volume) as a new FILE; a name that\n"
      "                           is not UTF-8 is written with '?' and told (exit status 1)\n"
      "  ord --create FOLDER FILE create the tree of FILE below FOLDER; existing folders stay,\n"
      "                           nothing is replaced; prints the folders that existed\n\n"
      "Creating folders and writing a file are kept in the journal: `undo` removes the\n"
      "folders made (those still empty), or the file written and brings back the one it\n"
      "replaced.\n\n"
      "Exit status: 0 ok, 1 some folders could not be made, 2 refused (bad file, bad usage),\n"
      "130/143 stopped by a signal.");
  parser.addPositionalArgument("FILE", "Folder-tree file (after FOLDER with --read or --create).");
  const QCommandLineOption json("json", "Print the result as JSON.");
  const QCommandLineOption create("create", "Create the tree of FILE below FOLDER.");
  const QCommandLineOption read("read", "Write the folder tree of FOLDER to FILE.");
  const QCommandLineOption replace("replace", "With --read: write over an existing FILE.");
  parser.addOptions({json, create, read, replace});
  if (auto rc = support::parseArguments(parser, "ord", args)) return *rc;
  const QStringList pos = parser.positionalArguments();
  // The two modes exclude each other and are refused before the number of arguments is checked.
  if (parser.isSet(create) && parser.isSet(read)) {
    err() << "vantorim-cli ord: give --create or --read, not both; see --help\n";
    return support::kExitRefused;
  }
  if (parser.isSet(create) || parser.isSet(read)) {
    if (pos.size() != 2) {
      err() << "vantorim-cli ord: give a folder and a folder-tree file; see --help\n";
      return support::kExitRefused;
    }
    // --replace is only used with --read; with --create it is ignored.
    return parser.isSet(create) ? createFromFile(pos[0], pos[1], parser.isSet(json))
                                : readIntoFile(pos[0], pos[1], parser.isSet(replace), parser.isSet(json));
  }
  if (pos.size() != 1) {
    err() << "vantorim-cli ord: give one folder-tree file; see --help\n";
    return support::kExitRefused;
  }
  return printTree(pos.first(), parser.isSet(json));
}

// The variable exists only so that registerCommand runs during static initialisation.
[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"ord", "folder-tree files: print one, write one from a folder, create its folders", &runOrd});

}  // namespace

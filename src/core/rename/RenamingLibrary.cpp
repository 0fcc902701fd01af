/*
 * Finds, loads and calls a shared library that computes new file names. locateLibrary resolves a
 * library name against a list of allowed folders: a bare name is searched in the folders in order,
 * and a name with a '/' is accepted only when its folder is one of them by spelling or after
 * resolving links. Files the platform check rejects are refused. LoadedLibrary holds one load of
 * the located file and unloads it when it goes. applyLibraryRule passes each current file name to
 * the name export, checks the answer with checkedName and writes the new path into the name lists,
 * while describeLibrary calls the description export; the overloads without folders use
 * platform::libraryFolders().
 */
#include "core/rename/RenamingLibrary.h"

#include "core/platform/NativePath.h"
#include "core/platform/PathText.h"
#include "core/platform/PluginFolders.h"
#include "core/rename/NameText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringDecoder>

#include <algorithm>

namespace vantorim::rename {

namespace {

using NameFunction = const char* (*)(const char*);
using DescriptionFunction = const char* (*)();

// Both exports are looked up by these exact names; resolve reports NotFound when the library lacks
// one.
constexpr char kNameExport[] = "Neuen_Dateinamen_bestimmen";
constexpr char kDescriptionExport[] = "Funktions_Beschreibung";

// Cleaning first makes two spellings of one folder compare equal, so the matching in locateLibrary
// works on a single form.
QString folderWithSlash(const QString& folder) { return platform::withSlash(QDir::cleanPath(folder)); }

// The library's answer as a file name; empty with `why` set when it cannot be one.
QString checkedName(const char* answer, QString& why) {
  if (!answer) {
    why = QStringLiteral("the library returned no name");
    return {};
  }
  const QByteArray bytes(answer);
  // The answer is decoded at once and statelessly, so any invalid byte sequence sets hasError and
  // the name is refused instead of reaching the lists with replacement characters.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString name = decoder.decode(bytes);
  if (decoder.hasError()) {
    why = QStringLiteral("the library returned a name that is not UTF-8");
    return {};
  }
  // "." and ".." name the folder itself or its parent, so they fail like an empty answer.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
    why = QStringLiteral("the library returned an empty name");
    return {};
  }
  // A '/' would make the answer a path into another folder rather than a file name.
  if (name.contains(u'/')) {
    why = QStringLiteral("the library returned a name with \"/\"");
    return {};
  }
  return name;
}

// A library loaded for one use; released when the object goes.
class LoadedLibrary {
public:
  // A location error is kept and nothing is loaded; a failed load is reported as NotFound with the
  // loader's own message as detail.
  LoadedLibrary(const QString& name, const QStringList& folders) {
    const LibraryLocation where = locateLibrary(name, folders);
    m_error = where.error;
    m_detail = where.detail;
    if (m_error != LibraryError::None) return;
    m_library.setFileName(where.path);
    if (!m_library.load()) {
      m_error = LibraryError::NotFound;
      m_detail = m_library.errorString();
    }
  }
  // The function pointers from resolve are only usable while this object lives, so each caller
  // calls them within its own scope.
  ~LoadedLibrary() {
    if (m_library.isLoaded()) m_library.unload();
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  // The export, or null with the error set to NotFound.
  QFunctionPointer resolve(const char* symbol) {
    // After any earlier error resolve returns null, so callers test only the pointer and then read
    // error() and detail().
    if (m_error != LibraryError::None) return nullptr;
    QFunctionPointer f = m_library.resolve(symbol);
    if (!f) {
      m_error = LibraryError::NotFound;
      m_detail = QStringLiteral("%1 does not export %2").arg(m_library.fileName(), QLatin1String(symbol));
    }
    return f;
  }
  LibraryError error() const { return m_error; }
  const QString& detail() const { return m_detail; }

private:
  QLibrary m_library;
  LibraryError m_error = LibraryError::None;
  QString m_detail;
};

}  // namespace

// These are untranslated source texts for translate; in two of them %1 takes the library name.
const char* libraryMessageSource(LibraryError error) {
  switch (error) {
    case LibraryError::None: return "";
    case LibraryError::NotFound: return "Function or DLL not found !";
    case LibraryError::NotTrusted:
      return "The library %1 is not used:\nit or its folder can be changed by other users.";
    case LibraryError::OutsideFolders:
      return "The library %1 is not used:\nlibraries are loaded from the program folder, the folder of the shipped libraries and the plugin folder only.";
  }
  return "";
}

QString libraryMessageText(LibraryError error, const QString& arg) {
  const QString text = QCoreApplication::translate("vantorim::rename", libraryMessageSource(error));
  // Only texts holding %1 get the argument, which avoids QString::arg warning about a missing
  // placeholder on the NotFound text.
  return text.contains(QLatin1String("%1")) ? text.arg(arg) : text;
}

LibraryLocation locateLibrary(const QString& name, const QStringList& folders) {
  LibraryLocation out;
  // A name of only spaces counts as no library chosen.
  if (name.trimmed().isEmpty()) {
    out.error = LibraryError::NotFound;
    out.detail = QStringLiteral("no library chosen");
    return out;
  }
  QString path;
  if (name.contains(u'/')) {
    // A relative name is taken from the current working directory, e.g. "plugins/x.so" run from
    // /home/u becomes /home/u/plugins/x.so.
    const QFileInfo fi(QDir::isAbsolutePath(name) ? name : QDir::current().absoluteFilePath(name));
    const QString folder = folderWithSlash(fi.absolutePath());
    const QString canonicalFolder = folderWithSlash(QFileInfo(fi.absolutePath()).canonicalFilePath());
    // A folder that does not exist has an empty canonical path, so it can only match by its
    // cleaned spelling; a link to an allowed folder matches through the canonical comparison.
    const bool inside = std::any_of(folders.begin(), folders.end(), [&](const QString& f) {
      const QString canonical = QFileInfo(f).canonicalFilePath();
      return folderWithSlash(f) == folder || (!canonical.isEmpty() && folderWithSlash(canonical) == canonicalFolder);
    });
    if (!inside) {
      out.error = LibraryError::OutsideFolders;
      out.detail = QStringLiteral("%1 lies outside %2").arg(name, folders.join(QStringLiteral(" and ")));
      return out;
    }
    path = fi.absoluteFilePath();
  } else {
    // The first folder in list order that holds the name wins, so earlier folders shadow later
    // ones.
    for (const QString& f : folders) {
      const QString candidate = folderWithSlash(f) + name;
      if (QFileInfo::exists(candidate)) {
        path = candidate;
        break;
      }
    }
  }
  // This also catches a name with '/' that lies in an allowed folder but does not exist.
  if (path.isEmpty() || !QFileInfo::exists(path)) {
    out.error = LibraryError::NotFound;
    out.detail = QStringLiteral("%1 is not in %2").arg(name, folders.join(QStringLiteral(" or ")));
    return out;
  }
  // The platform check runs on the found path; an empty answer means the library may be loaded.
  if (const QString why = platform::libraryLoadRefusal(path); !why.isEmpty()) {
    out.error = LibraryError::NotTrusted;
    out.detail = why;
    return out;
  }
  out.path = path;
  return out;
}

LibraryLocation locateLibrary(const QString& name) { return locateLibrary(name, platform::libraryFolders()); }

QStringList availableLibraries(const QStringList& folders) {
  QStringList names;
  // The pattern also matches versioned files such as libx.so.1; a name found in several folders is
  // listed once.
  for (const QString& f : folders)
    for (const QString& n : QDir(f).entryList({QStringLiteral("*.so*")}, QDir::Files, QDir::Name))
      if (!names.contains(n)) names << n;
  std::sort(names.begin(), names.end());
  return names;
}

QStringList availableLibraries() { return availableLibraries(platform::libraryFolders()); }

LibraryOutcome applyLibraryRule(const QString& library, const Placement& placement, NameLists& lists,
                                const QStringList& folders) {
  LibraryOutcome outcome;
  LoadedLibrary loaded(library, folders);
  // A null pointer here also covers every location or load error, since resolve returns null after
  // any of them.
  const auto newName = reinterpret_cast<NameFunction>(loaded.resolve(kNameExport));
  if (!newName) {
    outcome.error = loaded.error();
    outcome.errorArg = library;
    outcome.detail = loaded.detail();
    return outcome;
  }
  QString target;
  // A bad target leaves the lists untouched and is reported through targetMessage instead of
  // error.
  if (const Message m = checkTarget(placement, target); m != Message::None) {
    outcome.targetMessage = m;
    return outcome;
  }
  // The library is given the file name of the current new path, so it sees the name as the lists
  // hold it now; a refused answer adds a failure and leaves that new path as it was.
  for (qsizetype i = 0; i < lists.newPaths.size(); ++i) {
    const QString fileName = fileNameOf(lists.newPaths.at(i));
    // argument owns the bytes the library reads, and it lives until the call returns.
    const QByteArray argument = platform::nativePath(fileName);
    QString why;
    const QString x = checkedName(newName(argument.constData()), why);
    if (x.isEmpty()) {
      outcome.failures.append({lists.oldPaths.at(i), QString(), why});
      continue;
    }
    // A rename keeps the file in its old folder; a move or copy puts it below target in the same
    // subfolder it had below recursionRoot.
    if (placement.mode == TargetMode::Rename)
      lists.newPaths.set(i, folderOf(lists.oldPaths.at(i)) + x);
    else
      lists.newPaths.set(i, target + relativePath(folderOf(lists.oldPaths.at(i)), lists.recursionRoot) + x);
  }
  return outcome;
}

LibraryOutcome applyLibraryRule(const QString& library, const Placement& placement, NameLists& lists) {
  return applyLibraryRule(library, placement, lists, platform::libraryFolders());
}

LibraryDescription describeLibrary(const QString& library, const QStringList& folders) {
  LibraryDescription out;
  LoadedLibrary loaded(library, folders);
  const auto describe = reinterpret_cast<DescriptionFunction>(loaded.resolve(kDescriptionExport));
  if (!describe) {
    out.error = loaded.error();
    out.detail = loaded.detail();
    return out;
  }
  const char* text = describe();
  // A null description gives an empty text without an error.
  out.text = text ? QString::fromUtf8(text) : QString();
  return out;
}

LibraryDescription describeLibrary(const QString& library) {
  return describeLibrary(library, platform::libraryFolders());
}

}  // namespace vantorim::rename

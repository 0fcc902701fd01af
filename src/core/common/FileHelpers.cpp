/*
 * File-system helpers for the rest of the program: free names, folder sizes, recursive folder and
 * file listings, path cleaning and Latin-1 case mapping. The listings drive a DirectoryWalker
 * through callbacks. onFolder reports each folder reached, and the onEntry result decides whether
 * a folder is entered, so visitable() keeps dot-named, hidden and system folders out. folderPart
 * splits a path at its last '/' and keeps the '/', which lets results keep the folder exactly as
 * the caller wrote it.
 */
#include "core/common/FileHelpers.h"

#include "core/platform/Attributes.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "core/platform/SpecialFolders.h"
#include "core/platform/Volumes.h"

#include <QDir>

#include <algorithm>
#include <QFileInfo>
#include <QRegularExpression>

namespace vantorim::common {

namespace {

// "a/b/c.txt" gives "a/b/". A name with no '/' gives an empty string, which the recursive listings
// treat as nothing to list.
QString folderPart(const QString& path) {
  const qsizetype slash = path.lastIndexOf('/');
  return slash < 0 ? QString() : path.left(slash + 1);
}

using platform::AttributeReader;
using platform::DirectoryWalker;
using platform::WalkEntry;

// A sub-folder the recursive listings visit: a real folder (links are never
// entered), name not beginning with ".", neither hidden nor system.
bool visitable(const WalkEntry& entry, AttributeReader& attributes) {
  // Only the hidden and system bits are read. Either bit, or a leading dot in the name, keeps the
  // folder closed.
  if (!entry.isFolder() || entry.name().startsWith('.')) return false;
  return (attributes.read(entry, platform::AttrHidden | platform::AttrSystem) &
          (platform::AttrHidden | platform::AttrSystem)) == 0;
}


template <typename Map>
QString mapCodePoints(const QString& text, Map map) {
  // Works on code points so that a character beyond the BMP is mapped whole rather than as two
  // surrogate halves. The cast relies on uint and char32_t both being 32 bits.
  QList<uint> cps = text.toUcs4();
  for (uint& c : cps) c = map(c);
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), cps.size());
}

}  // namespace

QString UniqueFileName(const QString& path) {
  return UniqueFileName(path, [](const QString& p) {
    const QFileInfo info(p);
    // A name counts as taken when anything is there, including a dangling link. A real folder does
    // not count, but a link to a folder does.
    return (info.exists() || info.isSymLink()) && !(info.isDir() && !info.isSymLink());
  });
}

QString UniqueFileName(const QString& path, const std::function<bool(const QString&)>& taken) {
  const QString folder = folderPart(path);
  const QString name = path.mid(folder.size());
  const qsizetype dot = name.lastIndexOf('.');
  const QString base = dot < 0 ? name : name.left(dot);
  const QString ext = dot < 0 ? QString() : name.mid(dot);
  if (!taken(path)) return path;
  // Counts up from 1 until taken reports a free name, with no upper bound. The extension starts at
  // the last dot, so "archive.tar.gz" becomes "archive.tar_1.gz", and with photo.jpg and
  // photo_1.jpg present the result is "photo_2.jpg".
  for (qint64 n = 1;; ++n) {
    const QString candidate = folder + base + '_' + QString::number(n) + ext;
    if (!taken(candidate)) return candidate;
  }
}

std::uint64_t FolderSize(const QString& folder, bool recursive) {
  platform::WalkOptions options;
  options.recursive = recursive;
  DirectoryWalker walker(options);
  std::uint64_t total = 0;
  walker.onEntry = [&](const WalkEntry& e) {
    // Only plain files add their size, and a negative size counts as 0. Returning true for a
    // folder not starting with '.' lets the walker enter it.
    if (e.isFile()) total += static_cast<std::uint64_t>(std::max<std::int64_t>(0, e.size()));
    return e.isFolder() && !e.name().startsWith('.');
  };
  walker.walk(folder);
  return total;
}

QStringList WindowsFolder() { return platform::protectedSystemFolders(); }

QString NearestExistingFolder(const QString& path) {
  QString p = path;
  for (;;) {
    // Only parents are tested, never the path itself. "/home/u/new/sub/" is cut to "/home/u/new/",
    // then to "/home/u/", which is returned with its '/'. A path without any '/' gives "/".
    if (p.size() > 1 && p.endsWith('/')) p.chop(1);
    const qsizetype slash = p.lastIndexOf('/');
    if (slash < 0) return QStringLiteral("/");
    p.truncate(slash + 1);
    if (QFileInfo(p).isDir()) return p;
    if (p == QLatin1String("/")) return p;
  }
}

void ListFoldersRecursive(const QString& folderPath, QStringList& list) {
  const QString folder = folderPart(folderPath);
  if (folder.isEmpty()) return;
  DirectoryWalker walker;
  AttributeReader attributes;
  bool first = true;
  walker.onFolder = [&](const QString& path, int) {
    // The root is reported once, in the caller's form. A path without a trailing '/' lists its
    // parent, since folderPart drops the last name.
    list << (first ? folder : path);  // the root exactly as given
    first = false;
    return platform::FolderAction::Enter;
  };
  walker.onEntry = [&](const WalkEntry& e) { return visitable(e, attributes); };
  walker.walk(folder);
}

void FindFilesRecursive(const QString& pathWithMask, QStringList& list, const std::function<void()>& pump) {
  const QString folder = folderPart(pathWithMask);
  if (folder.isEmpty()) return;
  QString mask = pathWithMask.mid(folder.size());
  // "*.*" is widened to "*" so that names without a dot match too. "*" then skips the expression
  // altogether.
  if (mask.isEmpty() || mask == QLatin1String("*.*")) mask = QStringLiteral("*");
  const bool everyName = mask == QLatin1String("*");
  const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask),
                              QRegularExpression::CaseInsensitiveOption);
  DirectoryWalker walker;
  AttributeReader attributes;
  // The walker's own spelling of the root. Its length is cut from each entry's folder so that the
  // rest can be joined to the folder as the caller gave it.
  const qsizetype rootLength = DirectoryWalker::folderPath(folder).size();
  walker.onFolder = [&](const QString&, int) {
    // pump runs once per folder, letting the caller do other work during a long search.
    if (pump) pump();
    return platform::FolderAction::Enter;
  };
  walker.onEntry = [&](const WalkEntry& e) {
    if (e.isFolder()) return visitable(e, attributes);
    // FIFOs, sockets and devices are system files; links count when they lead to a file.
    const bool file = e.isFile() || (e.isSymlink() && e.targetKind() == platform::EntryKind::File);
    // A name that is not UTF-8 is matched with each of its raw bytes as one
    // character: the expression engine finds nothing in text it cannot decode.
    const auto matches = [&] {
      if (everyName) return true;
      const QString& name = e.name();
      return re.match(platform::holdsRawBytes(name) ? platform::displayPath(name) : name).hasMatch();
    };
    if (file && matches() &&
        !(attributes.read(e, platform::AttrSystem) & platform::AttrSystem)) {
      // Keeps the folder as the caller wrote it; the path is made in one piece.
      const QStringView below = QStringView(e.folder()).mid(rootLength);
      QString path;
      path.reserve(folder.size() + below.size() + e.name().size());
      path.append(folder).append(below).append(e.name());
      list << path;
    }
    return false;
  };
  walker.walk(folder);
}

bool DriveReady(const QString& pathOrRoot) { return platform::DriveReady(pathOrRoot); }

QString RemoveInvalidChars(const QString& path) {
  static const QString folderInvalid = QStringLiteral("\"*<=>?|");
  // The name part loses a wider set, including '/', ':' and '\'. The folder part keeps its
  // separators and drive colon, so "C:/a?b/x:y*.txt" becomes "C:/ab/xy.txt".
  static const QString nameInvalid = QString::fromUtf8("!\"$%&()*+,/:;<=>?[\\]^`|\u00A7\u00B0\u00B4");
  const QString folder = folderPart(path);
  QString cleanFolder, cleanName;
  for (const QChar c : folder)
    if (!folderInvalid.contains(c)) cleanFolder += c;
  for (const QChar c : path.mid(folder.size()))
    if (!nameInvalid.contains(c)) cleanName += c;
  return cleanFolder + cleanName;
}

bool isLowerLatin1(char32_t c) {
  // The Latin-1 ranges leave out 0xF7, 0xFE and 0xFF. Code points above 0xFF use Qt's Unicode
  // rules.
  if (c <= 0xFF) return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFD);
  return QChar::isLower(c);
}

bool isUpperLatin1(char32_t c) {
  if (c <= 0xFF) return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDD);
  return QChar::isUpper(c);
}

char32_t upperLatin1(char32_t c) {
  // Within Latin-1, each case pair differs by 32: 0x61 becomes 0x41 and 0xE9 becomes 0xC9.
  // Characters outside the ranges, such as 0xDF, stay as they are.
  if (c <= 0xFF) return isLowerLatin1(c) ? c - 32 : c;
  return QChar::toUpper(c);
}

char32_t lowerLatin1(char32_t c) {
  if (c <= 0xFF) return isUpperLatin1(c) ? c + 32 : c;
  return QChar::toLower(c);
}

QString LowerCaseLatin1(const QString& text) {
  return mapCodePoints(text, [](uint c) -> uint { return lowerLatin1(static_cast<char32_t>(c)); });
}

QString UpperCaseLatin1(const QString& text) {
  return mapCodePoints(text, [](uint c) -> uint { return upperLatin1(static_cast<char32_t>(c)); });
}

}  // namespace vantorim::common

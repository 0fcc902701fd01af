/*
 * Turns the ID3 artist of each MP3 into a folder name and plans a move to target/artist/file-name
 * as a SortPlan for the "artist-sort" tool. Files whose tag cannot be read, or whose artist leaves
 * no usable name, are counted and skipped. Only the tags are read.
 */
#include "core/fileops/ArtistSort.h"

#include "core/formats/ID3Tag.h"
#include "core/platform/PathText.h"

namespace vantorim::fileops {

QString artistFolderName(const QString& artist) {
  static const QString kDropped = QStringLiteral("\"*/<=>?|\\");
  QString name;
  name.reserve(artist.size());
  for (QChar c : artist)
    if (c.unicode() >= 32 && c.unicode() != 127 && !kDropped.contains(c)) name += c;
  name = name.trimmed();
  // Trimming comes first, so " .. " is also refused.
  if (name == QLatin1String(".") || name == QLatin1String("..")) return {};
  return name;
}

ArtistSortPlan planArtistSort(const QStringList& files, const QString& targetFolder) {
  ArtistSortPlan out;
  // The root always ends in '/', so root + folder joins cleanly.
  const QString root = platform::withSlash(targetFolder);
  out.plan.root = root;
  out.plan.tool = QStringLiteral("artist-sort");
  for (const QString& file : files) {
    formats::TID3Tag tag;
    if (!tag.setFileName(file)) {
      ++out.unreadable;
      continue;
    }
    const QString folder = artistFolderName(tag.artist());
    if (folder.isEmpty()) {
      ++out.withoutArtist;
      continue;
    }
    // The file name is the part after the last '/', or the whole string when there is none.
    out.plan.items.push_back({file, root + folder + u'/' + file.mid(file.lastIndexOf(u'/') + 1)});
  }
  return out;
}

}  // namespace vantorim::fileops

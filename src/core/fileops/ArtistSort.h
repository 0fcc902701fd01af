#pragma once
// Sorting MP3 files into one folder per artist, the artist taken from the
// ID3 version 1 tag. The plan feeds the sort run of FileSorting.h, so moves
// never replace a file, are logged ahead of each move, and undo removes only
// the artist folders the run created and left empty.

#include "core/fileops/FileSorting.h"

#include <QString>
#include <QStringList>

namespace vantorim::fileops {

// The folder an artist gives: the artist without path separators, control
// characters and the characters a folder name cannot hold elsewhere
// (" * / < = > ? |), trimmed. Empty when nothing usable is left (also for
// "." and ".."), so a tag can never lead out of the target folder.
QString artistFolderName(const QString& artist);

struct ArtistSortPlan {
  SortPlan plan;                   // file -> target folder + artist + "/" + file name
  qsizetype withoutArtist = 0;     // files whose tag holds no usable artist: they keep their place
  qsizetype unreadable = 0;        // files whose tag could not be read: they keep their place
};

// Reads the tag of every file (in the given order) and plans its move below
// `targetFolder` (with or without trailing '/'). Touches nothing.
ArtistSortPlan planArtistSort(const QStringList& files, const QString& targetFolder);

}  // namespace vantorim::fileops

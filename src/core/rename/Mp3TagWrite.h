#pragma once
// Writing ID3 version 1 tags into many MP3 files at once: album tags from
// lists (mode 0) or tags taken from the file names (mode 1).

#include "core/common/RunModel.h"
#include "core/formats/ID3Tag.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantorim::rename {

// The content of one data field of a file name; the values are the codes the
// panel keeps.
enum class TagField { Album = 0, Artist = 1, Unset = 2, Title = 3, Track = 4, Year = 5 };

// Why a write run stops before any file is written.
enum class TagWriteCheck {
  Ok,
  NoCutOffSign,       // more than one data field and no cut-off sign
  FieldsUndefined,    // one of the data fields has no content
  NoFiles,
  TooFewTitles,       // album mode: fewer title lines than files
  TooFewArtists,      // album mode with an artist list: fewer lines than files
};

// The values a file name gives.
struct NameFields {
  QString album, artist, title, track = QStringLiteral("0"), year;
};

// Splits a file name without extension into the data fields (codes.size() of
// them) at the cut-off sign: each piece before a sign goes to the next field;
// once the last field is reached the rest of the name goes to it. A name
// without the sign, or a single field, gives the whole name to the first
// field. Album, artist, title and year are trimmed; the track keeps its digits
// only, "0" when none, at most "255".
NameFields fieldsFromName(const QString& baseName, const QList<TagField>& codes, QChar cutOff);

// A file-name pattern of the command line: the data fields by name (album,
// artist, title, track, year), at most five, joined by one and the same
// cut-off sign, e.g. "artist-track-title". Empty with `why` set otherwise.
struct NamePattern {
  QList<TagField> codes;
  QChar cutOff;  // null for a single field
};
std::optional<NamePattern> parseNamePattern(const QString& pattern, QString* why = nullptr);

// Mode 1's checks, in order.
TagWriteCheck checkNameToTag(const QList<TagField>& codes, QChar cutOff);

struct AlbumTags {
  QString album, artist, year, genre, comment;
  bool artistList = false;
  QStringList artists;  // with artistList: line i for file i
  QStringList titles;   // line i for file i
  bool version11 = true;  // track i + 1 for file i
};

struct NameToTags {
  QList<TagField> codes;  // the first N data fields
  QChar cutOff;           // null: none
  QString genre, comment;
};

struct TagWriteResult {
  TagWriteCheck check = TagWriteCheck::Ok;  // not Ok: nothing was written
  qsizetype written = 0;
  qsizetype skipped = 0;                     // refused: not MPEG audio, or its tag not readable
  QStringList skippedFiles;                  // those files, untouched
  QList<common::ItemFailure> refused;            // the same files, each with the reason
  QList<common::ItemFailure> failures;           // the write itself failed; the file is as it was
  bool cancelled = false;                    // stopped between two files
  qint64 journalRun = 0;                     // the run in the journal, 0 when nothing was written
  // Files that did not get their tag: refused ones and failed writes.
  qsizetype failed() const { return skipped + failures.size(); }
};

// Both runs report progress after every file and stop between files when
// cancelled.
// Album mode: file i gets line i of the lists. Files that are not MPEG audio
// (checkMpegAudio) or whose tag cannot be read are refused and listed with the
// reason; every write patches the tag bytes only.
TagWriteResult writeAlbumTags(const QStringList& files, const AlbumTags& tags, const common::RunHooks& hooks = {});
// Name mode: every file gets the tag its name gives (version 1.1).
TagWriteResult writeTagsFromNames(const QStringList& files, const NameToTags& params,
                                  const common::RunHooks& hooks = {});

// Writes one tag, read and set by the caller, as a run of its own (in the
// journal, so it can be undone); the tag is then as after TID3Tag::write().
platform::OpResult writeTagAsRun(formats::TID3Tag& tag);

}  // namespace vantorim::rename

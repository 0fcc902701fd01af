#pragma once
// The naming rules of the "MP3" and "TTF" layers: names built from the ID3
// version 1 tag of an MP3 file or from the full name inside a TrueType font.

#include "core/rename/Gathering.h"
#include "core/rename/GeneralRules.h"

#include <QString>

namespace vantorim::rename {

// The order of the panel's radio items.
enum class Mp3NameForm { ArtistTitle = 0, TitleArtist = 1, TrackArtistTitle = 2, TrackTitleArtist = 3 };

// The names of the forms for the command line.
template <>
struct OptionNames<Mp3NameForm> {
  static constexpr OptionName<Mp3NameForm> list[] = {
      {"artist-title", Mp3NameForm::ArtistTitle},
      {"title-artist", Mp3NameForm::TitleArtist},
      {"track-artist-title", Mp3NameForm::TrackArtistTitle},
      {"track-title-artist", Mp3NameForm::TrackTitleArtist}};
};

// The fields of a tag the MP3 rule uses.
struct Mp3TagFields {
  QString artist;
  QString title;
  QString track;
  bool hasTrack = false;  // version 1.1
};

// The file name (with ".mp3") for one tag; empty when the file keeps its
// name: neither artist nor title, or no track under a track form. `counter`
// numbers files that have an artist but no title; it starts at 0 for each use
// of the rule and is advanced here. The name is not yet cleaned.
QString mp3NameFor(Mp3NameForm form, const Mp3TagFields& tag, int& counter,
                   const QString& unknown = QStringLiteral("Unbekannt"));

// Removes from a file name the characters that the "SZE" function removes
// (among them '/', so a tag cannot lead into another folder).
QString cleanTagFileName(const QString& name);

struct TagRuleOutcome {
  Message targetMessage = Message::None;  // the destination check failed; lists unchanged
  QString openError;                      // TTF: a font that could not be opened; lists unchanged
  qsizetype renamed = 0;                  // entries given a new name
  bool ok() const { return targetMessage == Message::None && openError.isEmpty(); }
};

// The rule of the "MP3" layer over lists.newPaths: the destination check, then
// for every file the name its tag gives, cleaned, always ending in ".mp3";
// files whose tag cannot be read or gives no name keep their entry. Names that
// collide are made unique by the run (RunRequest::makeNamesUnique).
TagRuleOutcome applyMp3Rule(Mp3NameForm form, const Placement& placement, NameLists& lists,
                            const QString& unknown = QStringLiteral("Unbekannt"));

// The rule of the "TTF" layer: the font's full name + ".ttf"; a font without a
// full name (or a file that is not ".ttf") keeps its entry. A font that cannot
// be opened ends the rule before any entry changes.
TagRuleOutcome applyTtfRule(const Placement& placement, NameLists& lists);

}  // namespace vantorim::rename

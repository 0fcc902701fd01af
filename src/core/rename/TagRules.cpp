#include "core/rename/TagRules.h"

#include "core/formats/ID3Tag.h"
#include "core/formats/TTFInfo.h"
#include "core/rename/NameFunctions.h"
#include "core/rename/NameText.h"

namespace vantorim::rename {

namespace {

const QString kSep = QStringLiteral(" - ");

// The folder a new name goes to: the file's own folder, or the destination
// with the path below the recursion root.
QString placeOf(const Placement& placement, const QString& target, const NameLists& lists, qsizetype i) {
  const QString folder = folderOf(lists.oldPaths.at(i));
  if (placement.mode == TargetMode::Rename) return folder;
  return target + relativePath(folder, lists.recursionRoot);
}

}  // namespace

QString mp3NameFor(Mp3NameForm form, const Mp3TagFields& tag, int& counter, const QString& unknown) {
  const bool hasArtist = !tag.artist.isEmpty();
  const bool hasTitle = !tag.title.isEmpty();
  if (!hasArtist && !hasTitle) return {};
  const bool trackForm = form == Mp3NameForm::TrackArtistTitle || form == Mp3NameForm::TrackTitleArtist;
  if (trackForm && !tag.hasTrack) return {};
  QString artist = hasArtist ? tag.artist : unknown;
  QString title = tag.title;
  if (!hasTitle) title = QString::number(++counter);
  const bool artistFirst = form == Mp3NameForm::ArtistTitle || form == Mp3NameForm::TrackArtistTitle;
  QString name = artistFirst ? artist + kSep + title : title + kSep + artist;
  if (trackForm) name = tag.track + kSep + name;
  return name + QStringLiteral(".mp3");
}

QString cleanTagFileName(const QString& name) {
  NameFunction sze;
  sze.code = FunctionCode::RemoveSpecial;
  return applyFunction(sze, name);
}

TagRuleOutcome applyMp3Rule(Mp3NameForm form, const Placement& placement, NameLists& lists,
                            const QString& unknown) {
  TagRuleOutcome outcome;
  QString target;
  if (const Message m = checkTarget(placement, target); m != Message::None) {
    outcome.targetMessage = m;
    return outcome;
  }
  int counter = 0;
  for (qsizetype i = 0; i < lists.oldPaths.size(); ++i) {
    formats::TID3Tag tag;  // one per file: nothing of a previous file carries over
    if (!tag.setFileName(lists.oldPaths.at(i))) continue;
    const QString name = mp3NameFor(form, {tag.artist(), tag.title(), tag.track(), !tag.noTrack()}, counter, unknown);
    if (name.isEmpty()) continue;
    // Only the name is cleaned: the folder part names folders that exist or
    // mirror existing ones, and must not change.
    lists.newPaths.set(i, placeOf(placement, target, lists, i) + cleanTagFileName(name));
    ++outcome.renamed;
  }
  return outcome;
}

TagRuleOutcome applyTtfRule(const Placement& placement, NameLists& lists) {
  TagRuleOutcome outcome;
  QString target;
  if (const Message m = checkTarget(placement, target); m != Message::None) {
    outcome.targetMessage = m;
    return outcome;
  }
  common::PathList newPaths = lists.newPaths;
  formats::TTTFInfo info;
  qsizetype renamed = 0;
  for (qsizetype i = 0; i < lists.oldPaths.size(); ++i) {
    // Only ".ttf" files: a collection (".ttc") must not turn into a ".ttf".
    if (!lists.oldPaths.at(i).endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive)) continue;
    if (!info.setFilename(lists.oldPaths.at(i))) {
      outcome.openError = info.error();
      return outcome;
    }
    if (info.fullName().isEmpty()) continue;
    newPaths.set(i, placeOf(placement, target, lists, i) + info.fullName() + QStringLiteral(".ttf"));
    ++renamed;
  }
  lists.newPaths = newPaths;
  outcome.renamed = renamed;
  return outcome;
}

}  // namespace vantorim::rename

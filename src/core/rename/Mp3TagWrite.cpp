/*
 * Writes ID3 tags to MPEG audio files as one undoable run, either from album lists or from fields
 * cut out of each file's name. writeAlbumTags and writeTagsFromNames check their input, then feed
 * each file to a TagRun, which reads and fills every tag first and writes them all in run(). Each
 * write is recorded in a journal with the tag's bytes before and after, prefixed by the tag
 * position. parseNamePattern and checkNameToTag prepare the field codes and cut-off sign that
 * fieldsFromName uses to split a base name.
 */
#include "core/rename/Mp3TagWrite.h"

#include "core/common/LogCategories.h"
#include "core/formats/ID3Tag.h"
#include "core/rename/NameText.h"

#include <algorithm>
#include <vector>
#include <functional>

namespace vantorim::rename {

namespace {

// Keeps only the digits, so "Track 007" gives "007", then "7" once leading zeros go; "000" keeps
// one zero.
QString trackOf(const QString& text) {
  QString digits;
  for (QChar c : text)
    if (c >= u'0' && c <= u'9') digits += c;
  while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
  // No digit at all gives "0"; more than three digits or a value above 255, such as "1234" or
  // "300", gives "255".
  if (digits.isEmpty()) return QStringLiteral("0");
  if (digits.size() > 3 || digits.toInt() > 255) return QStringLiteral("255");
  return digits;
}

// Sets the one field that `code` names; Unset drops the piece.
void hand(NameFields& f, TagField code, const QString& piece) {
  switch (code) {
    case TagField::Album: f.album = piece; break;
    case TagField::Artist: f.artist = piece; break;
    case TagField::Title: f.title = piece; break;
    case TagField::Track: f.track = piece; break;
    case TagField::Year: f.year = piece; break;
    case TagField::Unset: break;
  }
}

// The tags of a run: each file's tag read and filled in first, then all of
// them written as one run (the journal keeps each file's bytes before and
// after, so the run can be undone).
class TagRun {
public:
  explicit TagRun(TagWriteResult& result) : m_result(result) {}

  // Reads the tag of one file and lets `fill` set it; a file that is no MPEG
  // audio or whose tag cannot be read is refused.
  void add(const QString& path, const std::function<void(formats::TID3Tag&)>& fill) {
    formats::TID3Tag tag;
    const formats::MpegAudioCheck audio = formats::checkMpegAudio(path);
    // The refusal reason is the audio check's text when the file is no MPEG audio, otherwise the
    // tag's own read error.
    if (!audio.audio || !tag.setFileName(path)) {
      ++m_result.skipped;
      m_result.skippedFiles << path;
      m_result.refused.append({path, path, audio.audio ? tag.error() : audio.why});
      return;
    }
    fill(tag);
    m_tags.push_back(std::move(tag));
  }
  // A tag read and set by the caller.
  void addPrepared(const formats::TID3Tag& tag) { m_tags.push_back(tag); }
  // Index i counts only the tags that were accepted, not the files that were refused.
  const formats::TID3Tag& tag(std::size_t i) const { return m_tags[i]; }

  void run(qsizetype fileCount, const common::RunHooks& hooks) {
    common::RunExecution exec;
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
      formats::TID3Tag& tag = m_tags[i];
      common::RunStep s;
      s.kind = common::ChangeKind::Bytes;
      s.from = s.to = s.itemFrom = s.itemTo = tag.fileName();
      s.item = qsizetype(i);
      // Tag position and ':' prefix both byte images, so the journal knows where in the file to
      // put each image back.
      const QByteArray at = QByteArray::number(tag.tagPosition()) + ':';
      s.before = at + tag.storedTag();
      s.after = at + tag.build();
      exec.steps << s;
    }
    if (exec.steps.isEmpty()) return;
    common::RunRecorder journal;
    // One journal per run, placed in the folder of the first accepted file.
    if (const platform::OpResult begun = journal.begin(QStringLiteral("id3-tag"), {folderOf(m_tags.front().fileName())});
        !begun) {
      // If the journal cannot be started, nothing is written and every accepted file is reported
      // as failed with that error.
      for (const formats::TID3Tag& tag : m_tags)
        m_result.failures.append(common::ItemFailure::of(tag.fileName(), tag.fileName(), begun));
      return;
    }
    // Refused files count as items already handled, so progress over fileCount still reaches the
    // end.
    exec.itemsBefore = m_result.skipped;
    exec.itemCount = fileCount;
    exec.journal = &journal;
    // s.item carries the index set when building steps, which ties each step back to its tag in
    // m_tags.
    exec.act = [this](common::RunStep& s) {
      formats::TID3Tag& tag = m_tags[std::size_t(s.item)];
      return tag.write() ? platform::OpResult::success() : platform::OpResult::failure(tag.error());
    };
    const LogArea logArea(lcRename);
    common::RunOutcome out = common::executeRun(exec, hooks);
    m_result.written = out.done;
    m_result.cancelled = out.cancelled;
    m_result.failures += out.failures;
    if (out.stoppedByLog)
      m_result.failures.append({QString(), QString(), out.logError, platform::ErrorCode::JournalUnwritable});
    m_result.journalRun = out.journalRun;
  }

private:
  TagWriteResult& m_result;
  std::vector<formats::TID3Tag> m_tags;
};

}  // namespace

// With no codes, every field stays empty, including the track.
NameFields fieldsFromName(const QString& baseName, const QList<TagField>& codes, QChar cutOff) {
  NameFields f;
  const qsizetype n = codes.size();
  if (n == 0) return f;
  // A single field, or a name without the cut-off sign, puts the whole base name into the first
  // field.
  if (n == 1 || cutOff.isNull() || !baseName.contains(cutOff)) {
    hand(f, codes.first(), baseName);
  } else {
    QString piece;
    qsizetype j = 0;
    for (qsizetype i = 0; i < baseName.size(); ++i) {
      if (baseName.at(i) != cutOff) {
        piece += baseName.at(i);
        continue;
      }
      hand(f, codes.at(j), piece);
      piece.clear();
      ++j;
      // The last field takes all of the rest, further cut-off signs included: codes artist,title
      // with '-' split "A - B - C" into "A " and " B - C", trimmed afterwards.
      if (j == n - 1) {
        const QString rest = baseName.mid(i + 1);
        // An empty rest, as in "A-", leaves the last field unset.
        if (!rest.isEmpty()) hand(f, codes.at(j), rest);
        break;
      }
    }
  }
  f.album = f.album.trimmed();
  f.artist = f.artist.trimmed();
  f.title = f.title.trimmed();
  f.year = f.year.trimmed();
  f.track = trackOf(f.track);
  return f;
}

std::optional<NamePattern> parseNamePattern(const QString& pattern, QString* why) {
  const auto fail = [why](const QString& text) -> std::optional<NamePattern> {
    if (why) *why = text;
    return std::nullopt;
  };
  static const QList<QPair<QString, TagField>> names = {{"album", TagField::Album}, {"artist", TagField::Artist},
                                                        {"title", TagField::Title}, {"track", TagField::Track},
                                                        {"year", TagField::Year}};
  NamePattern out;
  qsizetype i = 0;
  while (i < pattern.size()) {
    // A field is a run of letters, compared without case, so "Artist-Title" gives Artist then
    // Title with cut-off '-'.
    qsizetype end = i;
    while (end < pattern.size() && pattern.at(end).isLetter()) ++end;
    const QString word = pattern.mid(i, end - i).toLower();
    const auto it = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == word; });
    if (it == names.end())
      return fail(QStringLiteral("'%1' is not a field; the fields are album, artist, title, track and year").arg(word));
    if (out.codes.contains(it->second)) return fail(QStringLiteral("the field %1 stands twice").arg(word));
    out.codes << it->second;
    if (end == pattern.size()) break;
    // The one character after each word is the cut-off sign; two signs in a row make an empty
    // word, which fails as no field.
    const QChar sign = pattern.at(end);
    if (!out.cutOff.isNull() && sign != out.cutOff)
      return fail(QStringLiteral("the fields are joined by '%1' and by '%2'; one cut-off sign only").arg(out.cutOff, sign));
    if (sign.isSpace() || sign == u'/' || sign.category() == QChar::Other_Control)
      return fail(QStringLiteral("'%1' cannot be the cut-off sign").arg(sign));
    out.cutOff = sign;
    i = end + 1;
  }
  if (out.codes.isEmpty()) return fail(QStringLiteral("the pattern names no field"));
  // Reached only with at least one code, so the pattern is not empty here.
  if (!pattern.back().isLetter()) return fail(QStringLiteral("the pattern ends in the cut-off sign"));
  if (out.codes.size() > 5) return fail(QStringLiteral("at most five fields"));
  return out;
}

TagWriteCheck checkNameToTag(const QList<TagField>& codes, QChar cutOff) {
  // Several fields cannot be split apart without a cut-off sign.
  if (codes.size() > 1 && cutOff.isNull()) return TagWriteCheck::NoCutOffSign;
  for (TagField c : codes)
    if (c == TagField::Unset) return TagWriteCheck::FieldsUndefined;
  return TagWriteCheck::Ok;
}

TagWriteResult writeAlbumTags(const QStringList& files, const AlbumTags& tags, const common::RunHooks& hooks) {
  TagWriteResult result;
  // Checks run in order, so only the first failing one is reported; extra titles or artists beyond
  // the file count are ignored.
  if (files.isEmpty()) result.check = TagWriteCheck::NoFiles;
  else if (tags.titles.size() < files.size()) result.check = TagWriteCheck::TooFewTitles;
  else if (tags.artistList && tags.artists.size() < files.size()) result.check = TagWriteCheck::TooFewArtists;
  if (result.check != TagWriteCheck::Ok) return result;
  TagRun run(result);
  for (qsizetype i = 0; i < files.size(); ++i) {
    // Cancelling while tags are being read returns before run(), so no file is written.
    if (hooks.cancelled()) {
      result.cancelled = true;
      return result;
    }
    run.add(files.at(i), [&](formats::TID3Tag& tag) {
      tag.setArtist(tags.artistList ? tags.artists.at(i) : tags.artist);
      tag.setAlbum(tags.album);
      tag.setTitle(tags.titles.at(i));
      tag.setYear(tags.year);
      tag.setGenre(tags.genre);
      tag.setComment(tags.comment);
      // Without version 1.1, the tag gets no track; with it, track numbers are 1-based and capped
      // at 255.
      tag.setNoTrack(!tags.version11);
      if (tags.version11) tag.setTrack(QString::number(qMin<qsizetype>(i + 1, 255)));
    });
  }
  run.run(files.size(), hooks);
  return result;
}

TagWriteResult writeTagsFromNames(const QStringList& files, const NameToTags& params,
                                  const common::RunHooks& hooks) {
  TagWriteResult result;
  result.check = checkNameToTag(params.codes, params.cutOff);
  // NoFiles is reported only once the field codes pass.
  if (result.check == TagWriteCheck::Ok && files.isEmpty()) result.check = TagWriteCheck::NoFiles;
  if (result.check != TagWriteCheck::Ok) return result;
  TagRun run(result);
  for (qsizetype i = 0; i < files.size(); ++i) {
    if (hooks.cancelled()) {
      result.cancelled = true;
      return result;
    }
    const QString& path = files.at(i);
    // Only the name part of the path is split, so the folder and extension never reach a field.
    const NameFields f = fieldsFromName(splitPath(path).name, params.codes, params.cutOff);
    run.add(path, [&](formats::TID3Tag& tag) {
      tag.setArtist(f.artist);
      tag.setAlbum(f.album);
      tag.setTitle(f.title);
      tag.setYear(f.year);
      tag.setGenre(params.genre);
      tag.setComment(params.comment);
      tag.setNoTrack(false);
      tag.setTrack(f.track);
    });
  }
  run.run(files.size(), hooks);
  return result;
}

platform::OpResult writeTagAsRun(formats::TID3Tag& tag) {
  // An unchanged tag needs no write and no journal.
  if (!tag.modified()) return platform::OpResult::success();
  TagWriteResult result;
  TagRun run(result);
  // The run works on a copy; after a successful write it is copied back, so the caller's tag
  // matches the written file.
  run.addPrepared(tag);
  run.run(1, {});
  if (result.written == 1) {
    tag = run.tag(0);
    return platform::OpResult::success();
  }
  // Without a recorded failure, for example when cancelled, a general text stands in for the
  // reason.
  return platform::OpResult::failure(result.failures.isEmpty() ? QStringLiteral("the tag was not written")
                                                                : result.failures.front().reason);
}

}  // namespace vantorim::rename

#pragma once
// The parts of a search that do not depend on how entries are found: the
// folders to search with their masks, the excluded paths and the tests of an
// entry's attributes, size and times. The walking search engine and the
// catalog both filter through these, so they answer alike.

#include "core/platform/DirectoryWalker.h"
#include "core/platform/Volumes.h"
#include "core/search/ContentMatcher.h"
#include "core/search/MetadataMatcher.h"
#include "core/search/SearchCriteria.h"
#include "core/search/WildcardMask.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vantorim::search {

constexpr std::uint32_t kAttributeBits = ffReadonly | ffHidden | ffSystem | ffDirectory | ffArchive;

// An excluded path mask read as drive (volume), folder part and name part.
struct ExcludedMask {
  enum class Drive { None, Any, Volume };
  Drive drive = Drive::None;
  std::uint64_t device = 0;   // Volume: the volume's device
  QString mountPoint;         // Volume: its root, without trailing '/'
  QString folder;             // empty: no folder part; else ends with '/'
  QString name;               // empty: no name part

  static ExcludedMask parse(const QString& text) {
    ExcludedMask m;
    const qsizetype slash = text.lastIndexOf('/');
    if (slash < 0) {
      m.name = text;
      return m;
    }
    m.name = text.mid(slash + 1);
    QString dir = text.left(slash + 1);
    if (dir.startsWith('/')) {
      m.drive = Drive::Volume;
      QString root = platform::volumeRoot(dir);
      if (const platform::EntryStat st = platform::statPath(root); st.ok) m.device = st.device;
      if (root.endsWith('/')) root.chop(1);
      m.mountPoint = root;
      m.folder = dir.startsWith(m.mountPoint + '/') ? dir.mid(m.mountPoint.size()) : dir;
    } else if (dir.startsWith('*') || dir.startsWith('?')) {
      m.drive = Drive::Any;
      m.folder = dir.mid(dir.indexOf('/'));
    } else {
      m.folder = dir;
    }
    if (m.folder == "/" && m.drive != Drive::Volume) m.folder.clear();
    return m;
  }

  // folderDevice: device of the entry's folder (only read when a volume is named).
  bool matches(const QString& entryFolder, const QString& entryName, std::uint64_t folderDevice) const {
    QString relative = entryFolder;
    if (drive == Drive::Volume) {
      if (folderDevice != device) return false;
      if (!mountPoint.isEmpty()) {
        if (!entryFolder.startsWith(mountPoint + '/')) return false;
        relative = entryFolder.mid(mountPoint.size());
      }
    }
    if (!folder.isEmpty()) {
      if (!relative.endsWith(folder)) return false;
      // Whole folder names only: "temp/" does not match ".../attemp/".
      const qsizetype at = relative.size() - folder.size();
      if (!folder.startsWith('/') && at > 0 && relative[at - 1] != '/') return false;
    }
    return name.isEmpty() || matchesSplitMask(name, entryName);
  }
};

inline bool timeWithin(double value, double before, double after) {
  auto part = [value](double bound) {
    if (bound == std::floor(bound)) return std::floor(value);  // date only
    if (bound < 1) return value - std::floor(value);          // time of day only
    return value;
  };
  if (before != 0 && part(before) > before) return false;
  if (after != 0 && part(after) < after) return false;
  return true;
}

// Blanks and control characters off both ends.
inline QString trimmed(const QString& s) {
  qsizetype begin = 0, end = s.size();
  while (begin < end && s[begin].unicode() <= 32) ++begin;
  while (end > begin && s[end - 1].unicode() <= 32) --end;
  return s.mid(begin, end - begin);
}

inline double localNumber(std::int64_t ns) { return dateTimeNumber(platform::dateTimeFromNs(ns).toLocalTime()); }

struct TTargetFolder {
  QString Folder;  // absolute, trailing '/'
  std::vector<WildcardMask> Masks;
  bool Subfolders = true;
  std::uint16_t MinLevel = 0;
  std::uint16_t MaxLevel = 0;

  void addMask(const QString& text) {
    const std::u32string folded = foldString(text);
    for (const WildcardMask& m : Masks)
      if (foldString(m.text()) == folded) return;
    Masks.emplace_back(text);
  }
};

struct TTargetSearch {
  std::vector<TTargetFolder> Targets;
  std::vector<ExcludedMask> Excluded;
  bool ExcludedNeedsDevice = false;
  TAttributeCriteria Attribute;
  TDateTimeCriteria TimeStamp;
  TSizeCriteria Size;
  ContentMatcher Content;
  MetadataMatcher Metadata;
  std::uint32_t AttributesToRead = 0;

  explicit TTargetSearch(const TSearchCriteria& c) : Attribute(c.Attribute), TimeStamp(c.TimeStamp), Size(c.Size) {
    const TFileCriteria& f = c.Files;
    auto addTarget = [&](QString folderText, const QStringList& masks) {
      bool subfolders = f.Subfolders;
      if (folderText.startsWith('<') || folderText.startsWith('>')) {
        subfolders = folderText.startsWith('>');
        folderText.remove(0, 1);
      }
      if (folderText.isEmpty()) return;
      const QString folder = platform::DirectoryWalker::folderPath(folderText);
      TTargetFolder* target = nullptr;
      for (TTargetFolder& t : Targets)
        if (t.Folder == folder) target = &t;
      if (!target) {
        Targets.push_back({folder, {}, subfolders, f.MinLevel, f.MaxLevel});
        target = &Targets.back();
      }
      target->Subfolders = subfolders;
      for (const QString& m : masks) target->addMask(m);
    };
    for (const QString& raw : f.Included) {
      QString item = trimmed(raw);
      if (item.isEmpty()) continue;
      QString prefix;
      if (item.startsWith('<') || item.startsWith('>')) {
        prefix = item.left(1);
        item.remove(0, 1);
      }
      const qsizetype slash = item.lastIndexOf('/');
      const QString folder = slash < 0 ? QStringLiteral(".") : item.left(slash + 1);
      const QString mask = item.mid(slash + 1);
      addTarget(prefix + folder, mask.isEmpty() ? QStringList{} : QStringList{mask});
    }
    const QStringList masks = splitMaskList(f.FileName);
    for (const QString& location : splitLocationList(f.Location)) addTarget(location, masks);
    for (const QString& raw : f.Excluded) {
      const QString item = trimmed(raw);
      if (item.isEmpty()) continue;
      Excluded.push_back(ExcludedMask::parse(item));
      ExcludedNeedsDevice = ExcludedNeedsDevice || Excluded.back().drive == ExcludedMask::Drive::Volume;
    }
    Attribute.Attributes &= kAttributeBits;
    if (!c.Content.Phrase.isEmpty()) {
      Content = ContentMatcher(c.Content.Phrase, c.Content.IgnoreCase, c.Content.WholeWord);
      Attribute.Attributes &= ~std::uint32_t(ffDirectory);  // folders never match a content search
    }
    if (!c.Metadata.isEmpty()) {
      Metadata = MetadataMatcher(c.Metadata);
      Attribute.Attributes &= ~std::uint32_t(ffDirectory);  // folders carry no metadata
    }
    // Only bits that can make an entry fail need to be read.
    AttributesToRead = Attribute.ExactMatch ? kAttributeBits : (kAttributeBits & ~Attribute.Attributes);
  }

  // Whether the files themselves are read (metadata or contents).
  bool readsFiles() const { return !Content.isEmpty() || !Metadata.isEmpty(); }

  // The criteria that read the file, metadata first (only its header is read);
  // `metaValue` gets the metadata values that matched.
  bool fileMatchesAt(int dirFd, const char* name, QString* metaValue) const {
    if (!Metadata.isEmpty() && !Metadata.matchesFileAt(dirFd, name, metaValue)) return false;
    return Content.isEmpty() || Content.matchesFileAt(dirFd, name);
  }

  bool needsTimes() const {
    const TDateTimeCriteria& t = TimeStamp;
    return t.CreatedBefore != 0 || t.CreatedAfter != 0 || t.ModifiedBefore != 0 || t.ModifiedAfter != 0 ||
           t.AccessedBefore != 0 || t.AccessedAfter != 0;
  }

  // With ExactMatch all five bits must equal the set; otherwise every set one must be in it.
  bool attributesPass(std::uint32_t bits) const {
    const std::uint32_t considered = AttributesToRead | ffDirectory;
    return Attribute.ExactMatch ? bits == Attribute.Attributes : (bits & considered & ~Attribute.Attributes) == 0;
  }
  bool needsSize() const { return Size.Min != 0 || Size.Max != 0; }
  bool sizePass(bool isFolder, std::int64_t size) const {
    const std::uint64_t n = isFolder ? 0 : std::uint64_t(std::max<std::int64_t>(0, size));
    if (Size.Min != 0 && n < Size.Min) return false;
    if (Size.Max != 0 && n > Size.Max) return false;
    return true;
  }
  // Times in nanoseconds since the epoch (UTC).
  bool timesPass(std::int64_t createdNs, std::int64_t lastWriteNs, std::int64_t lastAccessNs) const {
    const TDateTimeCriteria& t = TimeStamp;
    if ((t.CreatedBefore != 0 || t.CreatedAfter != 0) &&
        !timeWithin(localNumber(createdNs), t.CreatedBefore, t.CreatedAfter))
      return false;
    if ((t.ModifiedBefore != 0 || t.ModifiedAfter != 0) &&
        !timeWithin(localNumber(lastWriteNs), t.ModifiedBefore, t.ModifiedAfter))
      return false;
    if ((t.AccessedBefore != 0 || t.AccessedAfter != 0) &&
        !timeWithin(localNumber(lastAccessNs), t.AccessedBefore, t.AccessedAfter))
      return false;
    return true;
  }
};

}  // namespace vantorim::search

/*
 * Builds the fill-level table of a folder. Each folder is listed once, keeping its non-dot
 * subfolders in sorted order and the bytes of its own files. The folder's own row comes first,
 * then one size walk per subfolder; each finished row is appended, passed to `onRow` and counted
 * in the progress report. compareWithLastScan turns the rows into a keyed scan record for the
 * common scan memory, then writes the deltas back and adds rows for vanished entries. fillPalette
 * and fillSlices prepare the pie, where each slice's `colour` indexes the palette.
 */
#include "core/folders/FolderFill.h"

#include "core/common/LogCategories.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/NativePath.h"
#include "core/platform/SizeWalk.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace vantorim::folders {

// Binary units with three decimals: 1572864 bytes gives 1.500 MByte, and 1610612736 bytes gives
// 1.500 GByte.
QString fillSizeText(std::uint64_t bytes, const QLocale& locale) {
  constexpr std::uint64_t kGiga = 1073741824;
  if (bytes >= kGiga) return locale.toString(double(bytes) / double(kGiga), 'f', 3) + QStringLiteral(" GByte");
  return locale.toString(double(bytes) / 1048576.0, 'f', 3) + QStringLiteral(" MByte");
}

namespace {

// The entries of a folder read once, names as their bytes (names that are not
// UTF-8 kept): the subfolders (no links, no names beginning with a dot) and
// the bytes of the regular files directly in it.
struct FolderContent {
  QStringList subfolderNames;
  std::uint64_t ownBytes = 0;
};

// The callback returns true for every batch, so the whole folder is listed. Files whose stat
// failed add nothing, and a negative size counts as zero.
FolderContent readFolderContent(const QString& folder) {
  FolderContent content;
  platform::listFolder(folder, [&](platform::ListedBatch&& batch) {
    for (const platform::ListedEntry& e : batch.entries) {
      const char* name = batch.names.data() + e.nameOffset;
      if (e.kind == platform::EntryKind::Folder) {
        if (e.nameLength > 0 && name[0] != '.') content.subfolderNames.append(platform::pathFromNative(name, e.nameLength));
      } else if (e.kind == platform::EntryKind::File && e.statOk) {
        content.ownBytes += std::uint64_t(std::max<std::int64_t>(0, e.size));
      }
    }
    return true;
  });
  // QString::compare is case-sensitive code-unit order, not locale order, so "Zeta" sorts before
  // "alpha".
  std::sort(content.subfolderNames.begin(), content.subfolderNames.end(),
            [](const QString& a, const QString& b) { return a.compare(b) < 0; });
  return content;
}

// Avoids a doubled slash under a root: "/" and "usr" give "/usr".
QString childPath(const QString& folder, const QString& name) {
  return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

}  // namespace

QStringList fillSubfolders(const QString& folder) {
  QStringList paths;
  for (const QString& name : readFolderContent(folder).subfolderNames) paths.append(childPath(folder, name));
  return paths;
}

FillResult computeFillLevels(const QString& folder, const common::RunHooks& hooks,
                             const std::function<void(const FillRow&)>& onRow) {
  FillResult result;
  const FolderContent content = readFolderContent(folder);
  QStringList subfolders;
  for (const QString& name : content.subfolderNames) subfolders.append(childPath(folder, name));
  // The count includes the folder's own row. With 3 subfolders, progress goes 0 of 4 first, then
  // 1, 2, 3 and 4 of 4.
  const qsizetype count = subfolders.size() + 1;
  const auto rowDone = [&](const FillRow& row) {
    result.rows.append(row);
    if (onRow) onRow(row);
    if (hooks.onProgress) hooks.onProgress(result.rows.size(), count);
  };

  if (hooks.onProgress) hooks.onProgress(0, count);
  FillRow own;
  own.path = QDir::cleanPath(folder);
  own.name = QFileInfo(own.path).fileName();
  if (own.name.isEmpty()) own.name = own.path;
  own.isFolderItself = true;
  own.bytes = content.ownBytes;
  // The own row is emitted before any walk, so even a result cancelled at once holds it.
  rowDone(own);

  for (qsizetype i = 0; i < subfolders.size(); ++i) {
    // Cancel is checked before each walk. A walk that reports cancelled adds no row and none of
    // its errors.
    if (hooks.cancelled()) {
      result.cancelled = true;
      break;
    }
    platform::SizeWalkOptions options;
    options.oneVolume = true;
    options.cancel = hooks.cancel;
    const platform::FolderSizes sizes = platform::walkSizes(subfolders[i], options);
    if (sizes.cancelled) {
      result.cancelled = true;
      break;
    }
    result.errors += sizes.errors;
    if (!sizes.errors.isEmpty())
      qCInfo(lcFolders) << sizes.errors.size() << "folders not read below"
                        << platform::displayPath(subfolders[i]);
    FillRow row;
    row.path = subfolders[i];
    // `subfolders` and `content.subfolderNames` are parallel lists, so the same index names the
    // same folder.
    row.name = content.subfolderNames[i];
    row.bytes = sizes.total.bytes;
    row.files = sizes.total.files;
    row.folders = sizes.total.folders;
    rowDone(row);
  }
  return result;
}

QString fillKey(const FillRow& row) { return row.isFolderItself ? QStringLiteral("/") : row.name; }

bool grewSince(const FillRow& row) { return row.delta && (row.delta->isNew || row.delta->bytes > 0); }

FillSince compareWithLastScan(const QString& folder, QList<FillRow>& rows, const QString& journalPath) {
  common::ScanRecord now;
  for (const FillRow& row : std::as_const(rows)) {
    // The folder's own row has no file count: its files are counted as one figure.
    now.figures.append({fillKey(row), qint64(row.bytes), qint64(row.files)});
    now.bytes += qint64(row.bytes);
    now.files += qint64(row.files);
  }
  const common::ScanComparison compared =
      common::compareWithLastScan(common::ScanKind::FillLevels, folder, now, journalPath);
  FillSince since;
  since.earlierFound = compared.earlierFound;
  since.earlier = compared.earlier;
  since.readFailed = compared.readFailed;
  since.stored = compared.stored;
  since.error = compared.error;
  // The reset clears a delta left by an earlier comparison, so a row missing from
  // `compared.deltas` ends with none.
  for (FillRow& row : rows) {
    row.delta.reset();
    if (const auto it = compared.deltas.constFind(fillKey(row)); it != compared.deltas.cend()) row.delta = *it;
  }
  const QString base = QDir::cleanPath(folder);
  for (const common::ScanFigure& f : compared.gone) {
    FillRow row;
    // The key "/" marks the folder's own row. The delta is the negative of what the entry held,
    // with isNew false.
    row.isFolderItself = f.key == QLatin1String("/");
    row.name = row.isFolderItself ? QFileInfo(base).fileName() : f.key;
    row.path = row.isFolderItself ? base : base + (base.endsWith(u'/') ? QString() : QStringLiteral("/")) + f.key;
    row.delta = common::ScanDelta{-f.bytes, -f.count, false};
    since.gone.append(row);
  }
  return since;
}

QList<Rgb> fillPalette(qsizetype entries, int family) {
  // A family outside 0..2 is clamped, so 7 acts as 2 (blue).
  family = std::clamp(family, 0, 2);
  QList<Rgb> palette;
  const auto make = [&](int main, int other) {
    Rgb c{other, other, other};
    (family == 0 ? c.red : family == 1 ? c.green : c.blue) = main;
    return c;
  };
  if (entries <= 15) {
    // For 7 entries there are 10 shades: the main channel runs 255, 243 … 147 and the other two
    // run 230, 206 … 14, from strong to pale.
    const int size = entries <= 5 ? 5 : entries <= 10 ? 10 : 15;
    const int mainStep = entries <= 5 ? 24 : entries <= 10 ? 12 : 8;
    const int otherStep = entries <= 5 ? 48 : entries <= 10 ? 24 : 16;
    for (int k = 0; k < size; ++k) palette.append(make(255 - mainStep * k, 230 - otherStep * k));
    return palette;
  }
  // From 16 entries on there are always 20 colours, with even and odd k shifted apart. For
  // example, k=1 gives main 249 with 243 and 243, and k=2 gives main 247 with 237 and 239. The
  // family only decides which channel gets which value.
  for (int k = 0; k < 20; ++k) {
    const int p = k % 2 == 0 ? 1 : 0;
    const int main = 255 - ((6 * k - 4 * p) & 0xFF);
    const int second = 255 - ((12 * k - 6 * p) & 0xFF);
    const int third = 255 - ((12 * k - 8 * p) & 0xFF);
    switch (family) {
      case 0: palette.append({main, second, third}); break;
      case 1: palette.append({third, main, second}); break;
      default: palette.append({third, second, main}); break;
    }
  }
  return palette;
}

namespace {

// Rounds to three decimals of a mebibyte: 1572864 bytes gives 1.5.
double megabytes(std::uint64_t bytes) { return std::round(double(bytes) / 1048576.0 * 1000.0) / 1000.0; }

}  // namespace

QList<PieSlice> fillSlices(const QList<FillRow>& rows, const QString& othersLabel) {
  QList<PieSlice> slices;
  // With up to 20 rows, each slice's colour equals its row index.
  if (rows.size() <= 20) {
    for (qsizetype i = 0; i < rows.size(); ++i)
      slices.append({rows[i].name, megabytes(rows[i].bytes), int(i), rows[i].delta});
    return slices;
  }
  QList<const FillRow*> ranked;
  for (const FillRow& row : rows) ranked.append(&row);
  // The sort is stable and ascending by bytes, so equal sizes keep row order and the first `rest`
  // entries are the smallest. With 25 rows, `rest` is 6: Others gets colour 0 and the 19 largest
  // get colours 1 to 19.
  std::stable_sort(ranked.begin(), ranked.end(), [](const FillRow* a, const FillRow* b) { return a->bytes < b->bytes; });
  const qsizetype rest = ranked.size() - 19;
  std::uint64_t others = 0;
  std::optional<common::ScanDelta> othersDelta;
  for (qsizetype i = 0; i < rest; ++i) {
    others += ranked[i]->bytes;
    if (const auto& d = ranked[i]->delta) {
      // Others gets a delta only when some folded row has one. It sums bytes and counts and leaves
      // isNew at its default.
      if (!othersDelta) othersDelta = common::ScanDelta{};
      othersDelta->bytes += d->bytes;
      othersDelta->count += d->count;
    }
  }
  slices.append({othersLabel, megabytes(others), 0, othersDelta});
  for (qsizetype i = rest; i < ranked.size(); ++i)
    slices.append({ranked[i]->name, megabytes(ranked[i]->bytes), int(i - rest + 1), ranked[i]->delta});
  return slices;
}

}  // namespace vantorim::folders

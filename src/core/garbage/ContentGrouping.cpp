#include "core/garbage/ContentGrouping.h"

#include "core/common/LogCategories.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"
#include "core/platform/OptionalThread.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <xxhash.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>

namespace vantorim::garbage {

using common::ItemFailure;
using common::RunHooks;
using common::RunStage;

bool pathLess(const QString& a, const QString& b) {
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

namespace {

// Files up to this size are read in one piece; larger ones first at both ends.
constexpr qint64 kWholeReadLimit = 64 * 1024;
constexpr qint64 kEdgeBlock = 4096;
// At most this many files are held open per thread; others are reopened for
// each block, so that no descriptor limit is reached.
constexpr std::size_t kMaxHeldOpen = 128;
// Copies of block contents kept for byte checks; beyond it blocks are re-read
// from the first file that had them when a second one matches.
// A few files of one size keep whole blocks; a bucket of many files (a tree
// where most files share a few sizes) keeps little, as copies would otherwise
// grow to the size of the data read, and a re-read comes from the page cache.
constexpr qint64 kKeptBytesBudget = 4 * 1024 * 1024;
constexpr qint64 kKeptBytesBudgetManyFiles = 64 * 1024;
constexpr std::size_t kFewFiles = 16;

using Bucket = std::vector<int>;  // indices into the file list

class BlockReader {
public:
  BlockReader(const std::deque<FileKey>& files, GroupingResult& result, const KeyPath& pathOf,
              const KeyOpener& opener)
      : m_files(files), m_result(result), m_pathOf(pathOf), m_opener(opener) {}

  QString pathOf(int file) const { return m_pathOf(m_files[std::size_t(file)]); }

  // Reads exactly `len` bytes at `offset`; a failure or short read (the file
  // changed or vanished) reports the file once and returns false.
  bool read(int file, qint64 offset, char* buffer, qint64 len, bool keepOpen) {
    if (m_failed.count(file)) return false;
    platform::ReadOnlyFile& handle = m_open[file];
    QString error;
    if (!handle.isOpen()) {
      if (!m_opener(m_files[std::size_t(file)], handle, &error)) return fail(file, handle.lastError(), error);
    }
    const qint64 got = handle.readAt(offset, buffer, len, &error);
    if (got < 0) return fail(file, handle.lastError(), error);
    if (got < len)
      return fail(file, common::ItemFailure::of(pathOf(file), platform::ErrorCode::ChangedWhileRead,
                                                QStringLiteral("the file changed while it was compared")));
    m_result.stats.bytesRead += len;
    if (!keepOpen || m_open.size() > kMaxHeldOpen) close(file);
    return true;
  }

  void close(int file) { m_open.erase(file); }

private:
  // A failed open or read: by its errno, or by the text alone when there is none.
  bool fail(int file, int err, const QString& why) {
    return fail(file, err != 0 ? common::ItemFailure::ofSystem(pathOf(file), err)
                               : common::ItemFailure::of(pathOf(file), platform::ErrorCode::Other, why));
  }
  bool fail(int file, common::ItemFailure failure) {
    qCWarning(lcGarbage) << "not compared:" << platform::displayPath(failure.oldPath) << ":"
                         << failure.reason;
    m_open.erase(file);
    m_failed.insert(file);
    m_result.problems.push_back(std::move(failure));
    return false;
  }

  const std::deque<FileKey>& m_files;
  GroupingResult& m_result;
  const KeyPath& m_pathOf;
  const KeyOpener& m_opener;
  std::unordered_map<int, platform::ReadOnlyFile> m_open;
  std::set<int> m_failed;
};

// Splits buckets by the bytes of one block. Per bucket the work is held in a
// few flat arrays (an open-addressed table from block hash to variant, the
// variants, and a chain of members through the bucket's positions), so a size
// shared by tens of thousands of files costs no allocation per file.
class Splitter {
public:
  Splitter(BlockReader& reader, const RunHooks& hooks) : m_reader(reader), m_hooks(hooks) {}

  // Splits every bucket by the bytes its members hold in [offset, offset+len);
  // members left alone are dropped.
  std::vector<Bucket> split(const std::vector<Bucket>& buckets, qint64 offset, qint64 len,
                            bool keepOpen) {
    std::vector<Bucket> out;
    const std::size_t blockLen = static_cast<std::size_t>(len);
    m_buffer.resize(blockLen);
    m_again.resize(blockLen);
    char* buf = m_buffer.data();
    for (const Bucket& bucket : buckets) {
      const bool hold = keepOpen && bucket.size() <= kMaxHeldOpen;
      struct Variant {
        XXH64_hash_t hash = 0;
        int head = -1;          // first member (a position in the bucket): vouches for the bytes
        int tail = -1;
        int count = 0;
        int keptAt = -1;        // offset of its bytes in m_kept; -1: re-read from the head
      };
      std::vector<Variant> variants;
      variants.reserve(bucket.size());
      std::vector<int> nextMember(bucket.size(), -1);
      std::size_t tableSize = 16;
      while (tableSize < bucket.size() * 2) tableSize *= 2;
      std::vector<int> table(tableSize, -1);  // variant index; -1: free
      m_kept.clear();
      m_budget = bucket.size() <= kFewFiles ? kKeptBytesBudget : kKeptBytesBudgetManyFiles;
      const auto add = [&](Variant& v, int position) {
        if (v.tail >= 0) nextMember[std::size_t(v.tail)] = position;
        else v.head = position;
        v.tail = position;
        ++v.count;
      };
      for (std::size_t position = 0; position < bucket.size(); ++position) {
        if (m_hooks.cancelled()) return {};
        const int file = bucket[position];
        if (!m_reader.read(file, offset, buf, len, hold)) continue;
        const XXH64_hash_t hash = XXH3_64bits(buf, blockLen);
        std::size_t slot = std::size_t(hash) & (tableSize - 1);
        bool placed = false;
        for (; table[slot] >= 0 && !placed; slot = (slot + 1) & (tableSize - 1)) {
          Variant& v = variants[std::size_t(table[slot])];
          if (v.hash != hash) continue;
          const char* reference = nullptr;
          while (v.count > 0 && !reference) {
            if (v.keptAt >= 0) {
              reference = m_kept.data() + v.keptAt;
            } else if (m_reader.read(bucket[std::size_t(v.head)], offset, m_again.data(), len, hold)) {
              reference = m_again.data();
              if (keep(reference, blockLen)) v.keptAt = int(m_kept.size() - blockLen);
            } else {
              v.head = nextMember[std::size_t(v.head)];  // vanished: the next one vouches
              if (--v.count == 0) v.tail = -1;
            }
          }
          if (reference && std::memcmp(reference, buf, blockLen) == 0) {
            add(v, int(position));
            placed = true;
          }
        }
        if (placed) continue;
        // `slot` is the free slot the probe ended on.
        Variant v;
        v.hash = hash;
        if (keep(buf, blockLen)) v.keptAt = int(m_kept.size() - blockLen);
        add(v, int(position));
        table[slot] = int(variants.size());
        variants.push_back(v);
      }
      for (const Variant& v : variants) {
        if (v.count >= 2) {
          Bucket members;
          members.reserve(std::size_t(v.count));
          for (int p = v.head; p >= 0; p = nextMember[std::size_t(p)]) members.push_back(bucket[std::size_t(p)]);
          out.push_back(std::move(members));
        } else if (v.count == 1) {
          m_reader.close(bucket[std::size_t(v.head)]);
        }
      }
    }
    return out;
  }

private:
  // Keeps a copy of a block while the budget allows; false when it does not.
  bool keep(const char* block, std::size_t len) {
    if (qint64(m_kept.size() + len) > m_budget) return false;
    m_kept.insert(m_kept.end(), block, block + len);
    return true;
  }

  BlockReader& m_reader;
  const RunHooks& m_hooks;
  std::vector<char> m_buffer;
  std::vector<char> m_again;
  std::vector<char> m_kept;
  qint64 m_budget = kKeptBytesBudget;
};

// Splits the distinct files of one size into buckets of identical content.
std::vector<Bucket> compareSizeGroup(const Bucket& group, qint64 size, BlockReader& reader,
                                     const RunHooks& hooks) {
  if (size == 0) return {group};
  Splitter splitter(reader, hooks);
  std::vector<Bucket> live{group};
  if (size <= kWholeReadLimit) return splitter.split(live, 0, size, false);

  live = splitter.split(live, 0, kEdgeBlock, true);
  if (!live.empty()) live = splitter.split(live, size - kEdgeBlock, kEdgeBlock, true);
  std::vector<Bucket> done;
  for (Bucket& bucket : live) {
    // The rest, block by block for all members at once, so each file is read
    // once from start to end.
    const qint64 block = bucket.size() <= kFewFiles ? (1 << 20) : (256 << 10);
    std::vector<Bucket> rest{std::move(bucket)};
    for (qint64 off = kEdgeBlock; off < size - kEdgeBlock && !rest.empty(); off += block) {
      rest = splitter.split(rest, off, std::min(block, size - kEdgeBlock - off), true);
      if (hooks.cancelled()) return {};
    }
    for (Bucket& b : rest) {
      for (int f : b) reader.close(f);
      done.push_back(std::move(b));
    }
  }
  return done;
}

// Groups keys sorted by size; `recordOf` makes the full record of a file in a group.
GroupingResult groupKeys(std::deque<FileKey>&& files, const KeyPath& pathOf, const KeyOpener& opener,
                         const std::function<FileRecord(const FileKey&)>& recordOf, const RunHooks& hooks) {
  GroupingResult result;
  // Size groups of distinct files: a second path to a file already seen (a
  // hard link, or the same path found twice) is not a file of its own.
  struct SizeGroup {
    qint64 size;
    Bucket files;
  };
  std::vector<SizeGroup> sizeGroups;
  for (std::size_t i = 0; i < files.size();) {
    std::size_t j = i;
    while (j < files.size() && files[j].size == files[i].size) ++j;
    if (files[i].size >= 0 && j - i >= 2) {
      SizeGroup g{files[i].size, {}};
      g.files.reserve(j - i);
      std::set<std::pair<quint64, quint64>> seenIds;
      std::set<quint64> seenLocators;
      for (std::size_t k = i; k < j; ++k) {
        const FileKey& f = files[k];
        const bool fresh =
            f.inode != 0 ? seenIds.insert({f.device, f.inode}).second : seenLocators.insert(f.locator).second;
        if (fresh) g.files.push_back(static_cast<int>(k));
      }
      if (g.files.size() >= 2) {
        result.stats.candidates += static_cast<qint64>(g.files.size());
        sizeGroups.push_back(std::move(g));
      }
    }
    i = j;
  }

  // Size groups are independent: a few threads take them in turn. Only the
  // calling thread reports progress.
  struct Outcome {
    std::vector<Bucket> buckets;
    GroupingResult local;
  };
  std::vector<Outcome> outcomes(sizeGroups.size());
  std::atomic<std::size_t> next{0};
  std::atomic<qint64> handled{0};
  const auto work = [&](bool reporting) {
    for (;;) {
      const std::size_t i = next.fetch_add(1);
      if (i >= sizeGroups.size() || hooks.cancelled()) return;
      const SizeGroup& g = sizeGroups[i];
      BlockReader reader(files, outcomes[i].local, pathOf, opener);
      outcomes[i].buckets = compareSizeGroup(g.files, g.size, reader, hooks);
      const qint64 h = handled.fetch_add(static_cast<qint64>(g.files.size())) +
                       static_cast<qint64>(g.files.size());
      if (reporting) hooks.report(RunStage::CompareFiles, h, result.stats.candidates);
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads && sizeGroups.size() > 1; ++t) {
    // The calling thread takes the groups no helper takes.
    if (!platform::startOptionalThread(helpers, work, false)) break;
  }
  work(true);
  for (std::thread& t : helpers) t.join();
  if (!hooks.cancelled())
    hooks.report(RunStage::CompareFiles, handled.load(), result.stats.candidates);
  result.cancelled = hooks.cancelled();

  // Only the members of groups are needed from here on: their keys are kept and
  // all others let go before any path is made.
  std::vector<FileKey> members;
  for (Outcome& o : outcomes)
    for (Bucket& b : o.buckets)
      for (int& f : b) {
        members.push_back(files[static_cast<std::size_t>(f)]);
        f = static_cast<int>(members.size() - 1);
      }
  std::deque<FileKey>().swap(files);

  for (std::size_t i = 0; i < sizeGroups.size() && !result.cancelled; ++i) {
    Outcome& o = outcomes[i];
    result.stats.bytesRead += o.local.stats.bytesRead;
    for (ItemFailure& p : o.local.problems) result.problems.push_back(std::move(p));
    const std::size_t firstOfSize = result.groups.size();
    for (const Bucket& b : o.buckets) {
      // Paths are made here, for the files of a group only.
      ContentGroup group{sizeGroups[i].size, {}};
      for (int f : b) group.files.push_back(recordOf(members[static_cast<std::size_t>(f)]));
      std::sort(group.files.begin(), group.files.end(),
                [](const FileRecord& x, const FileRecord& y) { return pathLess(x.path, y.path); });
      result.stats.duplicates += static_cast<qint64>(group.files.size()) - 1;
      result.groups.push_back(std::move(group));
    }
    std::sort(result.groups.begin() + std::ptrdiff_t(firstOfSize), result.groups.end(),
              [](const ContentGroup& x, const ContentGroup& y) { return pathLess(x.files[0].path, y.files[0].path); });
  }
  if (result.cancelled) result.groups.clear();
  return result;
}

}  // namespace

GroupingResult groupIdenticalFiles(std::vector<FileRecord> files, const RunHooks& hooks) {
  std::stable_sort(files.begin(), files.end(), [](const FileRecord& a, const FileRecord& b) {
    if (a.size != b.size) return a.size < b.size;
    return pathLess(a.path, b.path);
  });
  // A record's locator is its index; records of one path share the first one's,
  // so a path given twice is one file.
  std::deque<FileKey> keys;
  QHash<QString, quint64> firstOfPath;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FileRecord& f = files[i];
    quint64 locator = quint64(i);
    if (f.inode == 0) {
      const auto known = firstOfPath.constFind(f.path);
      if (known != firstOfPath.cend()) locator = *known;
      else firstOfPath.insert(f.path, locator);
    }
    keys.push_back({f.size, f.device, f.inode, f.changeTimeNs, locator});
  }
  const KeyPath pathOf = [&files](const FileKey& k) { return files[std::size_t(k.locator)].path; };
  const KeyOpener opener = [&files](const FileKey& k, platform::ReadOnlyFile& file, QString* error) {
    return file.open(files[std::size_t(k.locator)].path, error);
  };
  return groupKeys(std::move(keys), pathOf, opener, [&files](const FileKey& k) { return files[std::size_t(k.locator)]; },
                   hooks);
}

GroupingResult groupIdenticalKeys(std::deque<FileKey> files, const KeyPath& pathOf, const KeyOpener& opener,
                                  const RunHooks& hooks) {
  // Keys that come sorted are not sorted again: the sort would hold a second copy.
  const auto bySize = [](const FileKey& a, const FileKey& b) { return a.size < b.size; };
  if (!std::is_sorted(files.begin(), files.end(), bySize)) std::stable_sort(files.begin(), files.end(), bySize);
  return groupKeys(std::move(files), pathOf, opener,
                   [&pathOf](const FileKey& k) {
                     return FileRecord{pathOf(k), k.size, k.device, k.inode, k.changeTimeNs};
                   },
                   hooks);
}

bool TFileCompare::compare() const {
  QFile a(m_first), b(m_second);
  if (!a.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
      !b.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    return false;
  if (a.size() != b.size()) return false;
  constexpr qint64 kBlock = 1 << 20;
  QByteArray ba(kBlock, Qt::Uninitialized), bb(kBlock, Qt::Uninitialized);
  for (;;) {
    const qint64 na = a.read(ba.data(), kBlock);
    qint64 nb = 0;
    while (nb < na) {
      const qint64 n = b.read(bb.data() + nb, na - nb);
      if (n <= 0) return false;
      nb += n;
    }
    if (na < 0) return false;
    if (na == 0) return b.read(bb.data(), 1) == 0;
    if (std::memcmp(ba.constData(), bb.constData(), static_cast<std::size_t>(na)) != 0) return false;
  }
}

}  // namespace vantorim::garbage

/*
 * Saves and loads the catalog in one flat binary form. It holds a header (marker, version,
 * byte-order mark, build time and four counts), the roots, each folder field and each entry field
 * as an array of its own, the name pool, and a 64-bit XXH3 checksum of everything before it.
 * writeOut() streams that form to a sink through Emitter, which hashes as it writes; serialize()
 * and save() hand it a memory buffer or a safe file writer. parse() and load() give decode() a
 * reader over memory or a file, and decode() checks length, checksum and the whole folder tree
 * before handing back a catalog.
 */
#include "core/search/Catalog.h"

#include "core/common/LogCategories.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"
#include "core/platform/SafeWrite.h"
#include "core/search/CatalogInternal.h"

#include <QFile>

#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

// The saved form of the catalog: written and read array by array, checked
// whole before it is used.

namespace vantorim::search {

using platform::DirectoryWalker;
using platform::EntryKind;
using platform::EntryStat;
using platform::FolderAction;
using platform::WalkEntry;
using namespace catalog;

namespace {

constexpr char kMagic[8] = {'V', 'T', 'M', 'C', 'A', 'T', 'L', 'G'};
constexpr std::uint32_t kVersion = 1;
// Written in the machine's own byte order; a machine of the other order reads it reversed, and
// decode refuses it.
constexpr std::uint32_t kByteOrder = 0x01020304;
// Header: marker 8, version 4, byte-order mark 4, build time 8 and four 32-bit counts, 40 bytes in
// all.
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8 + 4 * 4;
// Per folder: parent, name, first and count (4 bytes each), then change time, check time, device
// and inode (8 each), 48 bytes; flags and watch are not saved.
constexpr std::size_t kFolderRecord = 4 * 4 + 8 * 4;
// Per entry: name offset 4, kind 1, size and three times 8 each, 37 bytes. With 1 root, 2 folders,
// 3 entries and 20 name bytes a file is 40 + 4 + 96 + 111 + 20 + 8 = 279 bytes.
constexpr std::size_t kEntryRecord = 4 + 1 + 8 * 4;

// Writes pieces to a sink, the checksum taken on the way; the first failed
// write stops every later one.
class Emitter {
public:
  // The sink is held by reference, so an Emitter must not outlive it.
  explicit Emitter(const std::function<bool(const char*, std::size_t)>& sink) : m_sink(sink) {
    XXH3_64bits_reset(m_state.get());
  }
  bool ok() const { return m_ok; }
  void bytes(const void* data, std::size_t n) {
    // After a failure nothing more reaches the sink or the hash.
    if (!m_ok || n == 0) return;
    XXH3_64bits_update(m_state.get(), data, n);
    m_ok = m_sink(static_cast<const char*>(data), n);
  }
  template <typename T>
  void value(const T& v) { bytes(&v, sizeof v); }
  template <typename T>
  void array(const std::vector<T>& values) { bytes(values.data(), values.size() * sizeof(T)); }
  // Appends the digest of every byte emitted, marker included, without hashing the digest itself.
  void checksum() {
    const std::uint64_t sum = XXH3_64bits_digest(m_state.get());
    if (m_ok) m_ok = m_sink(reinterpret_cast<const char*>(&sum), sizeof sum);
  }

private:
  const std::function<bool(const char*, std::size_t)>& m_sink;
  std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> m_state{XXH3_createState(), &XXH3_freeState};
  bool m_ok = true;
};

}  // namespace

// ---------------------------------------------------------------- saving

bool Catalog::writeOut(const std::function<bool(const char*, std::size_t)>& sink) const {
  // Dead folders or entries leave holes that the saved form does not carry. In that case a
  // compacted copy is written and this catalog is left unchanged; when the live counts equal the
  // array sizes there are no holes and no copy is made.
  Catalog copy;
  const Catalog* c = this;
  const bool compactAlready = m_liveFolders == m_folders.size() && m_liveEntries == m_entryName.size();
  if (!compactAlready) {
    copy.m_folders = m_folders;
    copy.m_roots = m_roots;
    copy.m_entryName = m_entryName;
    copy.m_entryKind = m_entryKind;
    copy.m_entrySize = m_entrySize;
    copy.m_entryWrite = m_entryWrite;
    copy.m_entryAccess = m_entryAccess;
    copy.m_entryCreated = m_entryCreated;
    copy.m_names = m_names;
    copy.m_liveFolders = m_liveFolders;
    copy.m_liveEntries = m_liveEntries;
    copy.compact();
    c = &copy;
  }
  Emitter out(sink);
  out.bytes(kMagic, sizeof kMagic);
  out.value(kVersion);
  out.value(kByteOrder);
  // The build time comes from this catalog, since the copy does not take it.
  out.value(std::int64_t(m_builtAtNs));
  out.value(std::uint32_t(c->m_roots.size()));
  out.value(std::uint32_t(c->m_folders.size()));
  out.value(std::uint32_t(c->m_entryName.size()));
  out.value(std::uint32_t(c->m_names.size()));
  out.array(c->m_roots);
  // Folder fields go out one at a time through these two reused buffers, in the order decode reads
  // them back.
  std::vector<std::uint32_t> u32(c->m_folders.size());
  std::vector<std::int64_t> i64(c->m_folders.size());
  const auto field32 = [&](auto get) {
    for (std::size_t i = 0; i < u32.size(); ++i) u32[i] = get(c->m_folders[i]);
    out.array(u32);
  };
  const auto field64 = [&](auto get) {
    for (std::size_t i = 0; i < i64.size(); ++i) i64[i] = std::int64_t(get(c->m_folders[i]));
    out.array(i64);
  };
  field32([](const Folder& f) { return f.parent; });
  field32([](const Folder& f) { return f.name; });
  field32([](const Folder& f) { return f.first; });
  field32([](const Folder& f) { return f.count; });
  // A folder marked for reading is saved so that it is read at the next check.
  field64([](const Folder& f) { return (f.flags & kDirty) ? kMustRead : f.changeNs; });
  field64([](const Folder& f) { return f.checkedNs; });
  field64([](const Folder& f) { return f.device; });
  field64([](const Folder& f) { return f.inode; });
  out.array(c->m_entryName);
  // The kinds without the bits never saved, a piece at a time.
  std::uint8_t kinds[16384];
  for (std::size_t at = 0; at < c->m_entryKind.size(); at += sizeof kinds) {
    const std::size_t n = std::min(sizeof kinds, c->m_entryKind.size() - at);
    for (std::size_t i = 0; i < n; ++i) kinds[i] = c->m_entryKind[at + i] & kSavedBits;
    out.bytes(kinds, n);
  }
  out.array(c->m_entrySize);
  out.array(c->m_entryWrite);
  out.array(c->m_entryAccess);
  out.array(c->m_entryCreated);
  out.array(c->m_names);
  out.checksum();
  return out.ok();
}

// Memory never fails, so the sink always returns true.
QByteArray Catalog::serialize() const {
  QByteArray out;
  const auto sink = [&out](const char* data, std::size_t n) {
    out.append(data, qsizetype(n));
    return true;
  };
  writeOut(sink);
  return out;
}

std::optional<Catalog> Catalog::parse(const QByteArray& bytes, QString* why) {
  const std::size_t size = std::size_t(bytes.size());
  // Too short for a header and checksum, or without the marker: not a catalog.
  if (size < kHeaderSize + 8 || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0) {
    if (why) *why = QStringLiteral("not a catalog");
    return std::nullopt;
  }
  const char* at = bytes.constData() + sizeof kMagic;
  // read has no bounds check. The header fits because size was checked above, and decode compares
  // the exact length with size before any array is read.
  const auto read = [&at](void* into, std::size_t n) {
    if (n) std::memcpy(into, at, n);
    at += n;
    return true;
  };
  // The checksum is the last 8 bytes and covers everything before them, marker included.
  const auto checksumOk = [&bytes, size] {
    std::uint64_t sum;
    std::memcpy(&sum, bytes.constData() + size - 8, 8);
    return sum == XXH3_64bits(bytes.constData(), size - 8);
  };
  return decode(read, size, checksumOk, why);
}

// read gives the bytes after the marker in order. size is the whole file; it is checked against
// the length the counts imply before any array is allocated, so a damaged count cannot cause a
// huge allocation. The checksum is compared once all arrays are in, and then every structural rule
// is checked; any failure returns nullopt with its reason.
std::optional<Catalog> Catalog::decode(const std::function<bool(void*, std::size_t)>& read, std::size_t size,
                                       const std::function<bool()>& checksumOk, QString* why) {
  const auto refuse = [why](const char* reason) -> std::optional<Catalog> {
    if (why) *why = QString::fromLatin1(reason);
    return std::nullopt;
  };
  bool complete = true;
  const auto get32 = [&] {
    std::uint32_t v = 0;
    // complete turns false after any short read and stays false, so reads are checked in batches
    // rather than one by one.
    complete = read(&v, sizeof v) && complete;
    return v;
  };
  if (get32() != kVersion) return refuse("a catalog of another version");
  if (get32() != kByteOrder) return refuse("a catalog of another machine");
  std::int64_t builtAt = 0;
  complete = read(&builtAt, sizeof builtAt) && complete;
  const std::uint64_t rootCount = get32();
  const std::uint64_t folderCount = get32();
  const std::uint64_t entryCount = get32();
  const std::uint64_t nameBytes = get32();
  if (!complete) return refuse("damaged (cut short)");
  const std::uint64_t expected =
      kHeaderSize + rootCount * 4 + folderCount * kFolderRecord + entryCount * kEntryRecord + nameBytes + 8;
  if (expected != size) return refuse("damaged (wrong length)");
  // kNone marks no folder, so no real index may equal it; each root is a folder of its own.
  if (folderCount >= kNone || entryCount >= kNone || rootCount > folderCount) return refuse("damaged (counts)");
  const auto getArray = [&](auto& values, std::uint64_t count) {
    values.resize(std::size_t(count));
    complete = read(values.data(), std::size_t(count) * sizeof(values[0])) && complete;
  };

  Catalog c;
  c.m_builtAtNs = builtAt;
  getArray(c.m_roots, rootCount);
  std::vector<std::uint32_t> parent, name, first, count;
  std::vector<std::int64_t> change, checked, device, inode;
  getArray(parent, folderCount);
  getArray(name, folderCount);
  getArray(first, folderCount);
  getArray(count, folderCount);
  getArray(change, folderCount);
  getArray(checked, folderCount);
  getArray(device, folderCount);
  getArray(inode, folderCount);
  getArray(c.m_entryName, entryCount);
  getArray(c.m_entryKind, entryCount);
  getArray(c.m_entrySize, entryCount);
  getArray(c.m_entryWrite, entryCount);
  getArray(c.m_entryAccess, entryCount);
  getArray(c.m_entryCreated, entryCount);
  getArray(c.m_names, nameBytes);
  if (!complete) return refuse("damaged (cut short)");
  if (!checksumOk()) return refuse("damaged (checksum)");
  const std::vector<char>& pool = c.m_names;
  // The pool ends in a NUL, so strlen on any valid offset stays inside it.
  if (!pool.empty() && pool.back() != '\0') return refuse("damaged (names)");

  // A name starts after a NUL, is not empty and holds no '/' (a root: an
  // absolute folder path ending in '/').
  std::vector<std::uint8_t> seen(nameBytes, 0);  // 1 plain name, 2 root path
  // An offset shared by several folders or entries is accepted only if it is always used as the
  // same kind of name; its text is checked only the first time.
  const auto validName = [&](std::uint32_t offset, bool root) {
    if (offset >= nameBytes || (offset > 0 && pool[offset - 1] != '\0') || pool[offset] == '\0') return false;
    const std::uint8_t want = root ? 2 : 1;
    if (seen[offset]) return seen[offset] == want;
    const char* n = pool.data() + offset;
    const std::size_t len = std::strlen(n);
    if (root) {
      if (n[0] != '/' || n[len - 1] != '/' || std::strstr(n, "//") || std::strstr(n, "/./") || std::strstr(n, "/../"))
        return false;
    } else if (std::memchr(n, '/', len) || std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0) {
      return false;
    }
    seen[offset] = want;
    return true;
  };

  // A root listed twice is refused.
  std::vector<std::uint8_t> isRoot(folderCount, 0);
  for (const std::uint32_t root : c.m_roots) {
    if (root >= folderCount || isRoot[root]) return refuse("damaged (roots)");
    isRoot[root] = 1;
  }
  // Every non-root folder must be referenced by exactly one folder entry; this records which are.
  std::vector<std::uint8_t> referenced(folderCount, 0);
  std::uint64_t next = 0;
  c.m_folders.resize(folderCount);
  for (std::uint64_t i = 0; i < folderCount; ++i) {
    Folder& f = c.m_folders[i];
    f.parent = parent[i];
    f.name = name[i];
    f.first = first[i];
    f.count = count[i];
    f.changeNs = change[i];
    f.checkedNs = checked[i];
    f.device = std::uint64_t(device[i]);
    f.inode = std::uint64_t(inode[i]);
    // Parentless folders are exactly the roots.
    if ((f.parent == kNone) != bool(isRoot[i])) return refuse("damaged (folder tree)");
    // A parent comes before its child, which rules out cycles: folder 3 may only have parent 0, 1
    // or 2.
    if (f.parent != kNone && f.parent >= i) return refuse("damaged (folder tree)");
    if (!validName(f.name, isRoot[i])) return refuse("damaged (folder names)");
    // Entry ranges follow folder order without gaps, each folder starting where the one before
    // ended. The count is compared with what is left, so first + count cannot run past the
    // entries.
    if (f.first != next || std::uint64_t(f.count) > entryCount - next) return refuse("damaged (entry ranges)");
    next += f.count;
    for (std::uint32_t e = f.first; e < f.first + f.count; ++e) {
      if (!validName(c.m_entryName[e], false)) return refuse("damaged (entry names)");
      const std::uint8_t kind = c.m_entryKind[e];
      if (kind & ~kSavedBits) return refuse("damaged (entry kinds)");
      const std::int64_t slot = c.m_entrySize[e];
      if (EntryKind(kind & kKindMask) != EntryKind::Folder) {
        // Only folder entries use the slot as a folder number; other sizes must not be negative.
        if (slot < 0) return refuse("damaged (sizes)");
        continue;
      }
      // kNone: a subfolder that was not read.
      if (slot == std::int64_t(kNone)) continue;
      // A subfolder: a later folder whose parent is this one, named as the entry, reached once.
      if (slot < 0 || std::uint64_t(slot) >= folderCount || std::uint64_t(slot) <= i || referenced[std::size_t(slot)] ||
          parent[std::size_t(slot)] != i || name[std::size_t(slot)] != c.m_entryName[e])
        return refuse("damaged (subfolders)");
      referenced[std::size_t(slot)] = 1;
    }
  }
  // Every entry must belong to some folder.
  if (next != entryCount) return refuse("damaged (entry ranges)");
  for (std::uint64_t i = 0; i < folderCount; ++i)
    if (!isRoot[i] && !referenced[i]) return refuse("damaged (folder tree)");
  c.recount();
  // Just read from its saved form, so nothing is unsaved.
  c.m_changed = false;
  return c;
}

// The catalog is streamed into a safe file writer. If any write fails, the writer's failure is
// returned and the file discarded; only a committed write clears the changed flag.
platform::OpResult Catalog::save(const QString& path) {
  platform::SafeWriteOptions options;
  options.sync = false;  // a lost catalog is built again
  // New files are readable by the user only.
  options.newFileMode = 0600;
  // Written array by array from memory: no copy of the whole file.
  platform::SafeFileWriter writer(path, options);
  platform::OpResult result = writer.open();
  if (!result.ok) return result;
  const auto sink = [&writer](const char* data, std::size_t n) { return writer.write(data, qint64(n)); };
  if (!writeOut(sink)) {
    result = writer.failure();
    writer.discard();
    return result;
  }
  result = writer.commit();
  if (result.ok) m_changed = false;
  else qCWarning(lcSearch) << "catalog" << platform::displayPath(path) << "not saved:" << result.error;
  return result;
}

Catalog::LoadState Catalog::load(const QString& path, Catalog& into, QString* why) {
  const EntryStat st = platform::statPath(path);
  // A missing file is not an error; any other stat failure goes on to the open, which then refuses
  // it.
  if (!st.ok && st.error == ENOENT) return LoadState::Missing;
  QFile file;
  QString error;
  if (!platform::openOwnFileForReading(file, path, &error)) {
    qCWarning(lcSearch) << "catalog" << platform::displayPath(path) << "refused:" << error;
    if (why) *why = error;
    return LoadState::Refused;
  }
  // Read straight into the arrays (no copy of the whole file), the checksum
  // taken on the way.
  const std::size_t size = std::size_t(std::max<qint64>(0, file.size()));
  char magic[sizeof kMagic];
  // The marker is read and checked here and hashed first, because decode starts after it.
  if (size < kHeaderSize + 8 || file.read(magic, sizeof magic) != qint64(sizeof magic) ||
      std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
    qCWarning(lcSearch) << "catalog" << platform::displayPath(path) << "refused: not a catalog";
    if (why) *why = QStringLiteral("not a catalog");
    return LoadState::Refused;
  }
  std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
  if (!state) {
    if (why) *why = QStringLiteral("out of memory");
    return LoadState::Refused;
  }
  XXH3_64bits_reset(state.get());
  XXH3_64bits_update(state.get(), magic, sizeof magic);
  // Each read both fills the array and feeds the hash, so the checksum needs no second pass over
  // the file.
  const auto read = [&file, &state](void* into, std::size_t n) {
    if (n == 0) return true;
    if (file.read(static_cast<char*>(into), qint64(n)) != qint64(n)) return false;
    XXH3_64bits_update(state.get(), into, n);
    return true;
  };
  // Reads the trailing 8 bytes and compares them with the digest of everything read so far.
  const auto checksumOk = [&file, &state] {
    std::uint64_t sum = 0;
    return file.read(reinterpret_cast<char*>(&sum), 8) == 8 && sum == XXH3_64bits_digest(state.get());
  };
  QString refusal;
  // size lets decode refuse a wrong length before resizing arrays to the counts.
  std::optional<Catalog> parsed = decode(read, size, checksumOk, &refusal);
  if (!parsed) {
    qCWarning(lcSearch) << "catalog" << platform::displayPath(path) << "refused:" << refusal;
    if (why) *why = refusal;
    return LoadState::Refused;
  }
  // into is replaced only when the whole file passed.
  into = std::move(*parsed);
  return LoadState::Loaded;
}

}  // namespace vantorim::search

/*
 * Stores each path as an entry that points into a folder table and into a block of name
 * characters. The append and set functions split a path after its last '/'. folderIdOf turns the
 * folder part into an id, and placeName copies the name into the last block that this list holds
 * alone. Copies share both the table and the blocks: a list copies the table before adding to a
 * shared one, and opens a new block instead of growing a shared one. set and setName leave the
 * replaced name's characters in their block. Hashing and equality work on the folder and name
 * parts, so whole paths never have to be rebuilt.
 */
#include "core/common/PathList.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace vantorim::common {

// Index 0 is reserved for paths without a '/', so such entries need no table at all. ids maps each
// folder string to its index in paths and hashes, which keeps every folder string unique in the
// table.
struct PathList::Folders {
  QList<QString> paths;              // with trailing '/'; index 0 is the empty folder
  std::vector<std::size_t> hashes;   // qHash of each
  QHash<QString, std::uint32_t> ids;
  Folders() {
    paths.append(QString());
    hashes.push_back(qHash(QStringView()));
    ids.insert(QString(), 0);
  }
};

namespace {

constexpr std::size_t kBlockChars = std::size_t(1) << 20;  // 2 MiB of characters a block

// The folder hash is scaled before the xor, so the two halves do not combine symmetrically as in a
// plain xor.
std::size_t mix(std::size_t folderHash, std::size_t nameHash) {
  return (folderHash * 0x9E3779B97F4A7C15ull) ^ nameHash;
}

// Gives the index just after the last '/', or 0 when there is none. For example, "a/b.txt" gives
// 2: folder "a/", name "b.txt".
qsizetype splitAt(QStringView path) { return path.lastIndexOf(u'/') + 1; }

// folder() returns a reference, so a list without a table needs a lasting empty string to refer
// to.
const QString& emptyFolder() {
  static const QString empty;
  return empty;
}

}  // namespace

PathList::PathList(const QStringList& paths) {
  m_entries.reserve(paths.size());
  for (const QString& path : paths) append(QStringView(path));
}

PathList::PathList(std::initializer_list<QString> paths) {
  m_entries.reserve(qsizetype(paths.size()));
  for (const QString& path : paths) append(QStringView(path));
}

PathList& PathList::operator=(const QStringList& paths) {
  *this = PathList(paths);
  return *this;
}

void PathList::clear() { *this = PathList(); }

// A shared, never-changed empty table lets hash() read hashes[0] on a list that never created its
// own table.
const PathList::Folders& PathList::folders() const {
  static const Folders none;
  return m_folders ? *m_folders : none;
}

const QString& PathList::folder(qsizetype i) const {
  return m_folders ? m_folders->paths.at(m_entries[i].folder) : emptyFolder();
}

QStringView PathList::name(qsizetype i) const {
  const Entry& e = m_entries[i];
  // A name of length 0 got no block in placeName, so its block index must not be read.
  if (e.length == 0) return {};
  return QStringView(m_blocks[e.block]->data() + e.offset, qsizetype(e.length));
}

QString PathList::at(qsizetype i) const {
  const QString& f = folder(i);
  const QStringView n = name(i);
  if (n.isEmpty()) return f;
  QString out;
  out.reserve(f.size() + n.size());
  out.append(f);
  out.append(n);
  return out;
}

void PathList::appendPathTo(QString& out, qsizetype i) const {
  out.append(folder(i));
  out.append(name(i));
}

// The empty folder maps to 0 without creating a table. The last id found is checked first, so a
// run of names in one folder skips the hash lookup.
std::uint32_t PathList::folderIdOf(QStringView folder) {
  if (folder.isEmpty()) return 0;
  if (m_hasLast && m_folders && m_folders->paths.at(m_lastFolder) == folder) return m_lastFolder;
  if (!m_folders) m_folders = std::make_shared<Folders>();
  const QString key = folder.toString();
  auto it = m_folders->ids.constFind(key);
  std::uint32_t id = 0;
  if (it != m_folders->ids.constEnd()) {
    id = it.value();
  } else {
    // A table shared with a copy is the copy's too: take an own one first.
    if (m_folders.use_count() > 1) m_folders = std::make_shared<Folders>(*m_folders);
    id = std::uint32_t(m_folders->paths.size());
    m_folders->paths.append(key);
    m_folders->hashes.push_back(qHash(key));
    m_folders->ids.insert(key, id);
  }
  m_lastFolder = id;
  m_hasLast = true;
  return id;
}

PathList::Entry PathList::placeName(std::uint32_t folder, QStringView name) {
  Entry e;
  e.folder = folder;
  e.length = std::uint32_t(name.size());
  if (name.isEmpty()) return e;
  const std::size_t length = std::size_t(name.size());
  // Appending to a block that a copy also holds would change the copy's data, so a shared last
  // block gets a new block beside it.
  const bool own = !m_blocks.empty() && m_blocks.back().use_count() == 1;
  if (!own || m_blocks.back()->size() + length > std::max(kBlockChars, m_blocks.back()->capacity())) {
    auto block = std::make_shared<Block>();
    // Small lists start small; the blocks of large ones are all of one size.
    const std::size_t wanted = m_blocks.empty() ? std::max<std::size_t>(length, 256) : std::max(kBlockChars, length);
    block->reserve(wanted);
    m_blocks.push_back(std::move(block));
  }
  Block& block = *m_blocks.back();
  // Capacity doubles until it reaches kBlockChars. After that, a name that does not fit opens a
  // new block.
  if (block.size() + length > block.capacity() && block.capacity() < kBlockChars)
    block.reserve(std::min(kBlockChars, std::max(block.capacity() * 2, block.size() + length)));
  e.block = std::uint32_t(m_blocks.size() - 1);
  e.offset = std::uint32_t(block.size());
  const char16_t* from = reinterpret_cast<const char16_t*>(name.utf16());
  block.insert(block.end(), from, from + length);
  return e;
}

void PathList::append(QStringView path) {
  const qsizetype split = splitAt(path);
  const std::uint32_t f = folderIdOf(path.left(split));
  m_entries.append(placeName(f, path.mid(split)));
}

void PathList::append(QStringView folder, QStringView name) {
  const std::uint32_t f = folderIdOf(folder);
  m_entries.append(placeName(f, name));
}

void PathList::append(const PathList& other) {
  m_entries.reserve(size() + other.size());
  for (qsizetype j = 0; j < other.size(); ++j) {
    const std::uint32_t f = folderIdOf(other.folder(j));
    m_entries.append(placeName(f, other.name(j)));
  }
}

void PathList::set(qsizetype i, QStringView path) {
  const qsizetype split = splitAt(path);
  const std::uint32_t f = folderIdOf(path.left(split));
  const Entry e = placeName(f, path.mid(split));
  m_entries[i] = e;
}

void PathList::setName(qsizetype i, QStringView name) {
  const Entry e = placeName(m_entries[i].folder, name);
  m_entries[i] = e;
}

void PathList::setFrom(qsizetype i, const PathList& other, qsizetype j) {
  // Both lists share one table, so the id from the other list is valid here and the lookup is
  // skipped.
  const std::uint32_t f = m_folders && m_folders == other.m_folders ? other.m_entries[j].folder
                                                                    : folderIdOf(other.folder(j));
  const Entry e = placeName(f, other.name(j));
  m_entries[i] = e;
}

std::size_t PathList::hash(qsizetype i) const {
  return mix(folders().hashes[m_entries[i].folder], qHash(name(i)));
}

std::size_t PathList::hashOf(QStringView path) {
  const qsizetype split = splitAt(path);
  return mix(qHash(path.left(split)), qHash(path.mid(split)));
}

bool PathList::equals(qsizetype i, const PathList& other, qsizetype j) const {
  const Entry& a = m_entries[i];
  const Entry& b = other.m_entries[j];
  // Comparing lengths first rejects most mismatches before any string comparison.
  if (a.length != b.length) return false;
  // Within one table each folder string has a single id, so equal ids mean equal folders.
  if (m_folders == other.m_folders) {
    if (a.folder != b.folder) return false;
  } else if (folder(i) != other.folder(j)) {
    return false;
  }
  return name(i) == other.name(j);
}

bool PathList::equals(qsizetype i, QStringView path) const {
  const qsizetype split = splitAt(path);
  return qsizetype(m_entries[i].length) == path.size() - split && folder(i) == path.left(split) &&
         name(i) == path.mid(split);
}

// A linear scan that compares parts, without building each path.
bool PathList::contains(QStringView path) const {
  for (qsizetype i = 0; i < size(); ++i)
    if (equals(i, path)) return true;
  return false;
}

QStringList PathList::toStringList() const {
  QStringList out;
  out.reserve(size());
  for (qsizetype i = 0; i < size(); ++i) out.append(at(i));
  return out;
}

std::size_t PathList::memoryBytes() const {
  std::size_t bytes = std::size_t(m_entries.capacity()) * sizeof(Entry);
  for (const auto& block : m_blocks) bytes += block->capacity() * sizeof(char16_t);
  if (m_folders)
    for (const QString& f : m_folders->paths) bytes += std::size_t(f.size()) * 2 + 64;
  return bytes;
}

bool operator==(const PathList& a, const PathList& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!a.equals(i, b, i)) return false;
  return true;
}

bool operator==(const PathList& a, const QStringList& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!a.equals(i, b.at(i))) return false;
  return true;
}

}  // namespace vantorim::common

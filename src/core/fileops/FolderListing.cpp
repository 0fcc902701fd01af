/*
 * Keeps one folder's entries as fixed-size records whose names sit back to back in a single byte
 * buffer, each record holding its name's offset and length there. append takes a whole read batch,
 * add and update change single entries later, and a gone entry keeps its index but find skips it.
 * order() ranks the names once by natural order and then sorts plain numeric keys, folders first.
 * loadFolder gathers the reader's batches into one listing and delivers sorted snapshots of it,
 * and escapedName turns raw-byte characters into visible hex.
 */
#include "core/fileops/FolderListing.h"

#include "core/common/NaturalOrder.h"
#include "core/platform/NativePath.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <tuple>

namespace vantorim::fileops {

FolderListing::Item FolderListing::itemFrom(const platform::ListedEntry& e, std::uint32_t nameOffset) {
  Item it;
  it.nameOffset = nameOffset;
  it.nameLength = e.nameLength;
  it.kind = e.kind;
  it.flags = std::uint8_t((e.leadsToFolder ? kLeadsToFolder : 0) | (e.statOk ? kStatOk : 0));
  it.mode = e.mode;
  it.size = e.size;
  it.lastWriteNs = e.lastWriteNs;
  return it;
}

// Offsets in a batch count from that batch's own name bytes, so adding the current buffer size
// rebases them: a name at 5 in a batch appended after 100 bytes lands at 105.
void FolderListing::append(const platform::ListedBatch& batch) {
  const auto base = std::uint32_t(m_names.size());
  m_names.insert(m_names.end(), batch.names.begin(), batch.names.end());
  m_items.reserve(m_items.size() + batch.entries.size());
  for (const platform::ListedEntry& e : batch.entries) m_items.push_back(itemFrom(e, base + e.nameOffset));
}

// The length is taken from the bytes given, not from the entry, so the record always matches what
// was stored; it is cut to 16 bits.
std::uint32_t FolderListing::add(const QByteArray& name, const platform::ListedEntry& entry) {
  const auto offset = std::uint32_t(m_names.size());
  m_names.insert(m_names.end(), name.begin(), name.end());
  platform::ListedEntry e = entry;
  e.nameLength = std::uint16_t(name.size());
  m_items.push_back(itemFrom(e, offset));
  return std::uint32_t(m_items.size() - 1);
}

// Only status data changes; the name's offset and length are kept from the old record. `i` is not
// range-checked.
void FolderListing::update(std::uint32_t i, const platform::ListedEntry& entry) {
  Item& it = m_items[i];
  platform::ListedEntry e = entry;
  e.nameLength = it.nameLength;
  it = itemFrom(e, it.nameOffset);
}

QString FolderListing::name(std::uint32_t i) const {
  const QByteArrayView bytes = nameBytes(i);
  return platform::pathFromNative(bytes.data(), bytes.size());
}

// A linear scan. Because gone entries are skipped, a name removed and added again is found at its
// new index.
qint64 FolderListing::find(QByteArrayView name) const {
  for (std::uint32_t i = 0; i < count(); ++i) {
    const Item& it = m_items[i];
    if (it.nameLength == name.size() && !(it.flags & kGone) &&
        std::memcmp(m_names.data() + it.nameOffset, name.data(), std::size_t(name.size())) == 0)
      return i;
  }
  return -1;
}

// `dot > 0` leaves a name with only a leading dot, such as ".profile", without an extension, while
// "a." yields an empty view after the dot.
QByteArrayView FolderListing::extension(std::uint32_t i) const {
  const QByteArrayView n = nameBytes(i);
  const qsizetype dot = n.lastIndexOf('.');
  return dot > 0 ? n.sliced(dot + 1) : QByteArrayView();
}

// Folders come before files whatever the column, and Size ignores folders. A tie falls to the
// natural order of the names and then to the index, so two distinct indices never compare equal.
int FolderListing::compare(std::uint32_t a, std::uint32_t b, ListColumn column) const {
  const bool fa = leadsToFolder(a), fb = leadsToFolder(b);
  if (fa != fb) return fa ? -1 : 1;
  switch (column) {
    case ListColumn::Size:
      if (!fa && size(a) != size(b)) return size(a) < size(b) ? -1 : 1;
      break;
    case ListColumn::Modified:
      if (lastWriteNs(a) != lastWriteNs(b)) return lastWriteNs(a) < lastWriteNs(b) ? -1 : 1;
      break;
    case ListColumn::Type:
      if (!fa) {
        const QByteArrayView x = extension(a), y = extension(b);
        if (const int c = common::naturalCompare(x.data(), std::size_t(x.size()), y.data(), std::size_t(y.size())))
          return c;
      }
      break;
    case ListColumn::Name:
    case ListColumn::Attributes: break;
  }
  const QByteArrayView x = nameBytes(a), y = nameBytes(b);
  if (const int c = common::naturalCompare(x.data(), std::size_t(x.size()), y.data(), std::size_t(y.size()))) return c;
  return a < b ? -1 : a > b;
}

// Since compare never ties distinct entries, flipping its sign gives the exact reverse, which
// matches order() with `descending`.
bool FolderListing::before(std::uint32_t a, std::uint32_t b, ListOrder how) const {
  const int c = compare(a, b, how.column);
  return how.descending ? c > 0 : c < 0;
}

std::vector<std::uint32_t> FolderListing::order(std::vector<std::uint32_t> indices, ListOrder how) const {
  // The natural order of the names, made once on keys; every column then
  // sorts on plain numbers with the name's rank as the last key.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
  spans.reserve(indices.size());
  for (const std::uint32_t i : indices) spans.emplace_back(m_items[i].nameOffset, m_items[i].nameLength);
  // naturalOrder returns positions into `spans`, and rank inverts that. For example, byName
  // {2,0,1} gives rank[2]=0, rank[0]=1 and rank[1]=2.
  const std::vector<std::uint32_t> byName = common::naturalOrder(m_names.data(), spans);
  std::vector<std::uint32_t> rank(indices.size());
  for (std::uint32_t r = 0; r < byName.size(); ++r) rank[byName[r]] = r;

  std::vector<std::uint32_t> extRank;
  if (how.column == ListColumn::Type) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> exts;
    exts.reserve(indices.size());
    for (const std::uint32_t i : indices) {
      const QByteArrayView e = extension(i);
      // A missing extension becomes offset 0 with length 0, which sorts as the empty string.
      exts.emplace_back(e.isEmpty() ? 0 : std::uint32_t(e.data() - m_names.data()), std::uint32_t(e.size()));
    }
    const std::vector<std::uint32_t> byExt = common::naturalOrder(m_names.data(), exts);
    extRank.assign(indices.size(), 0);
    // Equal extensions share a rank.
    for (std::uint32_t r = 0, shared = 0; r < byExt.size(); ++r) {
      if (r > 0) {
        const auto& p = exts[byExt[r - 1]];
        const auto& q = exts[byExt[r]];
        if (p.second != q.second || std::memcmp(m_names.data() + p.first, m_names.data() + q.first, p.second) != 0)
          shared = r;
      }
      extRank[byExt[r]] = shared;
    }
  }

  struct Key {
    std::uint8_t file;  // 0 folders, 1 the rest
    std::int64_t value;
    std::uint32_t rank;
    std::uint32_t at;
  };
  std::vector<Key> keys(indices.size());
  for (std::uint32_t k = 0; k < indices.size(); ++k) {
    const std::uint32_t i = indices[k];
    const bool folder = leadsToFolder(i);
    std::int64_t value = 0;
    switch (how.column) {
      case ListColumn::Size: value = folder ? 0 : size(i); break;
      case ListColumn::Modified: value = lastWriteNs(i); break;
      case ListColumn::Type: value = folder ? 0 : extRank[k]; break;
      case ListColumn::Name:
      case ListColumn::Attributes: break;
    }
    // `at` records the position in `indices` so the result can map back. The name rank is unique,
    // so keys never tie and the result does not depend on the sort's stability.
    keys[k] = {std::uint8_t(folder ? 0 : 1), value, rank[k], k};
  }
  std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
    return std::tie(x.file, x.value, x.rank) < std::tie(y.file, y.value, y.rank);
  });
  std::vector<std::uint32_t> out(indices.size());
  for (std::size_t k = 0; k < keys.size(); ++k) out[k] = indices[keys[k].at];
  // Reversing the whole list puts folders last when descending, as compare does.
  if (how.descending) std::reverse(out.begin(), out.end());
  return out;
}

// Only names holding raw bytes are rewritten. A lone surrogate from 0xDC80 to 0xDCFF stands for
// the byte `u - 0xDC00`, so 0xDCE9 is shown as "\xE9".
QString escapedName(const QString& name) {
  if (!platform::holdsRawBytes(name)) return name;
  QString out;
  out.reserve(name.size() + 8);
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    if (u >= 0xDC80 && u <= 0xDCFF) {
      static const char hex[] = "0123456789ABCDEF";
      const int b = int(u - 0xDC00);
      out += QLatin1String("\\x");
      out += QLatin1Char(hex[b >> 4]);
      out += QLatin1Char(hex[b & 15]);
    } else {
      out += c;
    }
  }
  return out;
}

void loadFolder(const QString& folder, ListOrder how, const std::function<void(ListingSnapshot&&)>& deliver,
                std::size_t firstPart, common::Cancel cancel) {
  ListingSnapshot all;
  bool first = true;
  const auto allIndices = [](const FolderListing& l) {
    std::vector<std::uint32_t> v(l.count());
    std::iota(v.begin(), v.end(), 0u);
    return v;
  };
  const int error = platform::listFolder(
      folder,
      [&](platform::ListedBatch&& batch) {
        all.listing.append(batch);
        if (first) {
          first = false;
          // A folder larger than its first part shows that part at once.
          if (batch.entries.size() >= firstPart) {
            ListingSnapshot part;
            part.listing = all.listing;
            part.order = part.listing.order(allIndices(part.listing), how);
            deliver(std::move(part));
          }
        }
        // Returning false asks the reader to stop after this batch.
        return !cancel.requested();
      },
      firstPart, 1 << 16, cancel.flag());
  // A cancelled read makes no last delivery, even when an error was reported.
  if (cancel.requested()) return;
  all.error = error;
  all.complete = true;
  all.order = all.listing.order(allIndices(all.listing), how);
  deliver(std::move(all));
}

}  // namespace vantorim::fileops

#pragma once
// The entries of one folder as the explorer list shows them: names kept as
// their bytes in one buffer (valid UTF-8 or not), the kind and the columns'
// status data in 32 bytes per entry, and the list's orders made on sort keys
// computed once (natural order of the names, folders first).
//
// loadFolder() reads a folder with the walker's reader (getdents64 and one
// statx per entry) and hands on a first sorted part at once and the whole
// sorted listing at the end; it runs on a helper thread, never on the UI's.
//
//   loadFolder("/home/me", {}, [](ListingSnapshot&& s) { /* queue to the UI */ });

#include "core/common/RunHooks.h"
#include "core/platform/DirectoryWalker.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace vantorim::fileops {

// The list's columns, in the order of the report view.
enum class ListColumn : int { Name = 0, Size = 1, Type = 2, Modified = 3, Attributes = 4 };

struct ListOrder {
  ListColumn column = ListColumn::Name;
  bool descending = false;
};

class FolderListing {
public:
  std::uint32_t count() const { return std::uint32_t(m_items.size()); }  // gone entries included
  // Appends the entries of one read step, in their order.
  void append(const platform::ListedBatch& batch);
  // Appends one entry; returns its index.
  std::uint32_t add(const QByteArray& name, const platform::ListedEntry& entry);
  // New status data for an entry that is still there.
  void update(std::uint32_t i, const platform::ListedEntry& entry);
  // The entry was removed: it keeps its index but is no longer found.
  void markGone(std::uint32_t i) { m_items[i].flags |= kGone; }
  bool gone(std::uint32_t i) const { return m_items[i].flags & kGone; }

  QByteArrayView nameBytes(std::uint32_t i) const {
    return {m_names.data() + m_items[i].nameOffset, qsizetype(m_items[i].nameLength)};
  }
  // The name as the program carries it (raw bytes as lone surrogates).
  QString name(std::uint32_t i) const;
  platform::EntryKind kind(std::uint32_t i) const { return m_items[i].kind; }
  bool leadsToFolder(std::uint32_t i) const { return m_items[i].flags & kLeadsToFolder; }
  bool statOk(std::uint32_t i) const { return m_items[i].flags & kStatOk; }
  std::int64_t size(std::uint32_t i) const { return m_items[i].size; }
  std::int64_t lastWriteNs(std::uint32_t i) const { return m_items[i].lastWriteNs; }
  std::uint32_t mode(std::uint32_t i) const { return m_items[i].mode; }

  // Index of the entry (not gone) with exactly these name bytes, or -1.
  qint64 find(QByteArrayView name) const;
  // `indices` in the list's order: folders (and links to folders) first, each
  // part by the column and then by the natural order of the names; descending
  // is the exact reverse. Sort keys are made once per call.
  std::vector<std::uint32_t> order(std::vector<std::uint32_t> indices, ListOrder how) const;
  // Whether entry `a` goes before entry `b` in that order (for single entries added later).
  bool before(std::uint32_t a, std::uint32_t b, ListOrder how) const;
  // Bytes held, for the memory figures of the benchmark.
  std::size_t memoryBytes() const { return m_names.capacity() + m_items.capacity() * sizeof(Item); }

private:
  enum : std::uint8_t { kLeadsToFolder = 1, kStatOk = 2, kGone = 4 };
  struct Item {
    std::uint32_t nameOffset = 0;
    std::uint16_t nameLength = 0;
    platform::EntryKind kind = platform::EntryKind::Other;
    std::uint8_t flags = 0;
    std::uint32_t mode = 0;
    std::int64_t size = 0;
    std::int64_t lastWriteNs = 0;
  };
  static_assert(sizeof(Item) == 32);
  static Item itemFrom(const platform::ListedEntry& e, std::uint32_t nameOffset);
  // The part of a name after its last '.' (empty for none or a leading dot only).
  QByteArrayView extension(std::uint32_t i) const;
  int compare(std::uint32_t a, std::uint32_t b, ListColumn column) const;

  std::vector<char> m_names;
  std::vector<Item> m_items;
};

// A name for display: bytes that are not valid UTF-8 written as "\xHH", so
// they are seen and told apart (the real bytes stay in the listing); a
// backslash itself stays as it is.
QString escapedName(const QString& name);

// One delivery of loadFolder(): the entries read so far and their order.
struct ListingSnapshot {
  FolderListing listing;
  std::vector<std::uint32_t> order;  // every index of `listing`, in the list's order
  bool complete = false;             // the whole folder (else the first part)
  int error = 0;                     // errno of an open or read that failed
};

// Reads `folder` on the calling thread: `deliver` gets the first `firstPart`
// entries sorted as soon as they are read (when the folder holds more), then
// the whole folder sorted. `cancel` stops it without a last delivery.
void loadFolder(const QString& folder, ListOrder how, const std::function<void(ListingSnapshot&&)>& deliver,
                std::size_t firstPart = 1000, common::Cancel cancel = {});

}  // namespace vantorim::fileops

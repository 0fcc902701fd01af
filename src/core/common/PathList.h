#pragma once
// A list of paths held as folder and name: each folder once, the names side
// by side in blocks of characters. A million paths of one folder take the
// folder once and about 16 bytes plus the name's characters each, where a list
// of whole paths holds every folder again in a string of its own.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace vantorim::common {

class PathList {
public:
  PathList() = default;
  // Lists are built from plain lists of paths too (file lists, tests).
  PathList(const QStringList& paths);  // NOLINT(google-explicit-constructor)
  PathList(std::initializer_list<QString> paths);
  PathList& operator=(const QStringList& paths);
  PathList& operator=(std::initializer_list<QString> paths) { return *this = PathList(paths); }

  qsizetype size() const { return m_entries.size(); }
  qsizetype count() const { return size(); }
  bool isEmpty() const { return m_entries.isEmpty(); }
  void reserve(qsizetype count) { m_entries.reserve(count); }
  void clear();

  // The whole path of entry i, made from its folder and name.
  QString at(qsizetype i) const;
  QString operator[](qsizetype i) const { return at(i); }
  QString first() const { return at(0); }
  QString last() const { return at(size() - 1); }
  // The part after the last '/' (a view into the list, valid until it changes).
  QStringView name(qsizetype i) const;
  // The part up to and with the last '/' (empty for a path without one).
  const QString& folder(qsizetype i) const;
  std::uint32_t folderId(qsizetype i) const { return m_entries[i].folder; }
  qsizetype pathSize(qsizetype i) const { return folder(i).size() + qsizetype(m_entries[i].length); }
  // Writes the path of entry i behind `out`.
  void appendPathTo(QString& out, qsizetype i) const;

  void append(QStringView path);
  void append(const QString& path) { append(QStringView(path)); }
  void append(const PathList& other);
  // A path given as its folder (with trailing '/', or empty) and its name.
  void append(QStringView folder, QStringView name);
  PathList& operator<<(const QString& path) {
    append(path);
    return *this;
  }
  void set(qsizetype i, QStringView path);
  void set(qsizetype i, const QString& path) { set(i, QStringView(path)); }
  // A new name in the same folder.
  void setName(qsizetype i, QStringView name);
  // Entry i of `other` (its folder and name) as entry i of this list.
  void setFrom(qsizetype i, const PathList& other, qsizetype j);

  // The same hash for the same path, whichever list holds it and whether it
  // is asked for by entry or as a whole path.
  std::size_t hash(qsizetype i) const;
  static std::size_t hashOf(QStringView path);
  bool equals(qsizetype i, const PathList& other, qsizetype j) const;
  bool equals(qsizetype i, QStringView path) const;
  bool contains(QStringView path) const;

  QStringList toStringList() const;
  // Bytes held by this list alone (entries, names, folders), for figures.
  std::size_t memoryBytes() const;

  class const_iterator {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = QString;
    using difference_type = qsizetype;
    using pointer = void;
    using reference = QString;
    const_iterator() = default;
    const_iterator(const PathList* list, qsizetype i) : m_list(list), m_i(i) {}
    QString operator*() const { return m_list->at(m_i); }
    const_iterator& operator++() {
      ++m_i;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++m_i;
      return old;
    }
    const_iterator& operator--() {
      --m_i;
      return *this;
    }
    const_iterator& operator+=(qsizetype n) {
      m_i += n;
      return *this;
    }
    const_iterator operator+(qsizetype n) const { return {m_list, m_i + n}; }
    const_iterator operator-(qsizetype n) const { return {m_list, m_i - n}; }
    qsizetype operator-(const_iterator other) const { return m_i - other.m_i; }
    bool operator==(const const_iterator& other) const { return m_i == other.m_i; }
    bool operator!=(const const_iterator& other) const { return m_i != other.m_i; }

  private:
    const PathList* m_list = nullptr;
    qsizetype m_i = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  friend bool operator==(const PathList& a, const PathList& b);
  friend bool operator!=(const PathList& a, const PathList& b) { return !(a == b); }
  friend bool operator==(const PathList& a, const QStringList& b);
  friend bool operator==(const QStringList& a, const PathList& b) { return b == a; }

private:
  struct Entry {
    std::uint32_t folder = 0;
    std::uint32_t block = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
  };
  // The folders of a list, shared by its copies as long as none adds one.
  struct Folders;
  using Block = std::vector<char16_t>;

  std::uint32_t folderIdOf(QStringView folder);
  Entry placeName(std::uint32_t folder, QStringView name);
  const Folders& folders() const;

  QList<Entry> m_entries;
  std::shared_ptr<Folders> m_folders;
  // Blocks of name characters, shared by copies; a list appends only to a
  // last block that no copy shares.
  std::vector<std::shared_ptr<Block>> m_blocks;
  std::uint32_t m_lastFolder = 0;
  bool m_hasLast = false;
};

}  // namespace vantorim::common

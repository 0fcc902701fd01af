#pragma once
// The natural order of file names, as the explorer list shows them: runs of
// digits compare by their value ("Bild9" before "Bild10" before "Bild100"),
// letters without regard to case, blanks and punctuation before digits and
// digits before letters, in the order of the common collation tables. Names that
// are equal so far are ordered small letters first, then by their bytes, so the
// order is total and the same on every run.
//
// Works on the bytes of the names (UTF-8 or not): a list is sorted once, with no
// conversion per comparison. Bytes of characters beyond ASCII sort after the
// ASCII letters, in code point order.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vantorim::common {

// <0, 0 or >0 as a sorts before, equal to, or after b.
int naturalCompare(const char* a, std::size_t aLength, const char* b, std::size_t bLength);
int naturalCompare(const QString& a, const QString& b);

inline bool naturalLess(const QString& a, const QString& b) { return naturalCompare(a, b) < 0; }

// Appends the sort key of a name to `key`: two keys compared byte by byte (the
// shorter first where one begins the other) order their names as
// naturalCompare() does; names whose keys are equal (they differ only in
// letter case or leading zeros) are left to naturalCompare(). A long list is
// sorted faster on keys made once than by comparing the names each time.
void appendNaturalKey(std::string& key, const char* name, std::size_t length);

// The natural order of many names held as spans (offset, length) of one
// buffer: the positions of the spans, first name first. Keys are made once and
// sorted by their first 16 bytes held beside the position, so that most
// comparisons touch no name; equal beginnings fall back to the whole key.
std::vector<std::uint32_t> naturalOrder(const char* base,
                                        const std::vector<std::pair<std::uint32_t, std::uint32_t>>& spans);

// Sorts names (or paths of one folder) in natural order.
void naturalSort(QStringList& names);

}  // namespace vantorim::common

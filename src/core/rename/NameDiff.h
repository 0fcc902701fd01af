#pragma once
// The difference of an old and a new file name, character by character, for
// the rename preview (window and command line). Names are compared as
// user-perceived characters: a base letter with its combining marks, a
// surrogate pair or an emoji sequence is one unit and is never split. A case
// change is a change ("a" -> "A" is replaced).

#include <QString>
#include <QStringView>

#include <vector>

namespace vantorim::rename {

enum class DiffKind {
  Kept,      // the same characters in both names
  Inserted,  // characters only in the new name
  Removed,   // characters only in the old name
  Replaced,  // old characters that gave way to other new ones
};

// One stretch of the comparison, with its place in both names (UTF-16 units
// of the QString, always on character boundaries). Kept and Replaced cover
// characters of both names, Inserted only of the new name (oldLength 0, at
// the old position where they go in), Removed only of the old one (newLength
// 0, at the new position where they went out).
struct DiffSpan {
  DiffKind kind = DiffKind::Kept;
  qsizetype oldStart = 0;
  qsizetype oldLength = 0;
  qsizetype newStart = 0;
  qsizetype newLength = 0;
  bool operator==(const DiffSpan&) const = default;
};

struct NameDiff {
  // In order; together they cover both names from start to end, and two
  // neighbouring spans are never of the same kind.
  std::vector<DiffSpan> spans;

  bool unchanged() const;
  // The spans that show in the new name (kept, inserted, replaced).
  std::vector<DiffSpan> newNameSpans() const;
  // The spans of the old name that are gone (removed, and the old side of replaced).
  std::vector<DiffSpan> goneFromOld() const;
};

NameDiff diffNames(QStringView oldName, QStringView newName);

// The diff as plain text for a terminal without colour: the new name with
// what was taken out as "[-old-]" and what came in as "{+new+}" (replaced:
// both, removed first). An unchanged name is returned as it is.
QString markedDiffText(QStringView oldName, QStringView newName, const NameDiff& diff);

}  // namespace vantorim::rename

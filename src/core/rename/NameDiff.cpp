#include "core/rename/NameDiff.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vantorim::rename {

namespace {

// Start offsets of the user-perceived characters of `text`, with text.size()
// as last entry. A lone surrogate (a byte of a name that is not UTF-8) is a
// character of its own.
std::vector<qsizetype> characterStarts(QStringView text) {
  std::vector<qsizetype> starts;
  starts.reserve(std::size_t(text.size()) + 1);
  starts.push_back(0);
  if (text.isEmpty()) return starts;
  // The finder keeps a pointer to the text; the view outlives it here.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
  finder.toStart();
  for (qsizetype at = finder.toNextBoundary(); at > 0 && at <= text.size(); at = finder.toNextBoundary())
    starts.push_back(at);
  if (starts.back() != text.size()) starts.push_back(text.size());
  return starts;
}

struct Units {
  QStringView text;
  std::vector<qsizetype> starts;
  qsizetype count() const { return qsizetype(starts.size()) - 1; }
  QStringView at(qsizetype i) const {
    return text.mid(starts[std::size_t(i)], starts[std::size_t(i) + 1] - starts[std::size_t(i)]);
  }
  qsizetype offset(qsizetype i) const { return starts[std::size_t(i)]; }
};

// Above this many table cells the middle is taken as one replacement: names
// are short, and a name of thousands of characters needs no finer picture.
constexpr qsizetype kMaxCells = qsizetype(1) << 22;

enum class Op : std::uint8_t { Keep, Delete, Insert };

// Edit script of the longest common subsequence of a[ab..ae) and b[bb..be).
std::vector<Op> lcsScript(const Units& a, qsizetype ab, qsizetype ae, const Units& b, qsizetype bb,
                          qsizetype be) {
  const qsizetype n = ae - ab, m = be - bb;
  std::vector<Op> ops;
  if (n == 0 || m == 0 || n * m > kMaxCells) {
    ops.insert(ops.end(), std::size_t(n), Op::Delete);
    ops.insert(ops.end(), std::size_t(m), Op::Insert);
    return ops;
  }
  // len[i][j]: length of the LCS of a[ab+i..ae) and b[bb+j..be).
  const qsizetype w = m + 1;
  std::vector<std::uint32_t> len(std::size_t((n + 1) * w), 0);
  for (qsizetype i = n - 1; i >= 0; --i)
    for (qsizetype j = m - 1; j >= 0; --j) {
      const std::size_t k = std::size_t(i * w + j);
      if (a.at(ab + i) == b.at(bb + j))
        len[k] = len[std::size_t((i + 1) * w + j + 1)] + 1;
      else
        len[k] = std::max(len[std::size_t((i + 1) * w + j)], len[std::size_t(i * w + j + 1)]);
    }
  qsizetype i = 0, j = 0;
  while (i < n && j < m) {
    if (a.at(ab + i) == b.at(bb + j)) {
      ops.push_back(Op::Keep);
      ++i;
      ++j;
    } else if (len[std::size_t((i + 1) * w + j)] > len[std::size_t(i * w + j + 1)]) {
      // On a tie the new character goes in first, so a kept character is
      // matched as late as it can be ("Größe" -> "Groesse" keeps the last "e").
      ops.push_back(Op::Delete);
      ++i;
    } else {
      ops.push_back(Op::Insert);
      ++j;
    }
  }
  ops.insert(ops.end(), std::size_t(n - i), Op::Delete);
  ops.insert(ops.end(), std::size_t(m - j), Op::Insert);
  return ops;
}

}  // namespace

NameDiff diffNames(QStringView oldName, QStringView newName) {
  const Units a{oldName, characterStarts(oldName)};
  const Units b{newName, characterStarts(newName)};
  const qsizetype n = a.count(), m = b.count();
  // The common start and end are kept as they are; only the middle is compared.
  qsizetype head = 0;
  while (head < n && head < m && a.at(head) == b.at(head)) ++head;
  qsizetype tail = 0;
  while (tail < n - head && tail < m - head && a.at(n - 1 - tail) == b.at(m - 1 - tail)) ++tail;
  std::vector<Op> ops(std::size_t(head), Op::Keep);
  const std::vector<Op> middle = lcsScript(a, head, n - tail, b, head, m - tail);
  ops.insert(ops.end(), middle.begin(), middle.end());
  ops.insert(ops.end(), std::size_t(tail), Op::Keep);
  // A single kept character with only insertions on one side and only
  // deletions on the other ("009" -> "010" keeping the middle "0") is a
  // character that merely moved: it reads better as part of one replacement.
  const auto gapKind = [&ops](std::ptrdiff_t from,
                              std::ptrdiff_t direction) {  // 1 deletes only, 2 inserts only, 0 else
    int seen = 0;
    for (std::ptrdiff_t q = from; q >= 0 && q < std::ptrdiff_t(ops.size()) && ops[std::size_t(q)] != Op::Keep;
         q += direction)
      seen |= ops[std::size_t(q)] == Op::Delete ? 1 : 2;
    return seen == 3 ? 0 : seen;
  };
  for (std::size_t p = 1; p + 1 < ops.size(); ++p) {
    if (ops[p] != Op::Keep || ops[p - 1] == Op::Keep || ops[p + 1] == Op::Keep) continue;
    const int before = gapKind(std::ptrdiff_t(p) - 1, -1), after = gapKind(std::ptrdiff_t(p) + 1, 1);
    if (before == 0 || after == 0 || before == after) continue;
    ops[p] = Op::Delete;
    ops.insert(ops.begin() + std::ptrdiff_t(p) + 1, Op::Insert);
    ++p;
  }

  // Runs of kept characters, and between them the deleted and inserted ones
  // of one gap, which make one span: replaced when both sides hold characters.
  NameDiff diff;
  qsizetype i = 0, j = 0;  // characters of the old and the new name used so far
  std::size_t k = 0;
  while (k < ops.size()) {
    DiffSpan span;
    span.oldStart = a.offset(i);
    span.newStart = b.offset(j);
    if (ops[k] == Op::Keep) {
      while (k < ops.size() && ops[k] == Op::Keep) {
        ++i;
        ++j;
        ++k;
      }
      span.kind = DiffKind::Kept;
    } else {
      qsizetype deleted = 0, inserted = 0;
      while (k < ops.size() && ops[k] != Op::Keep) {
        if (ops[k] == Op::Delete) {
          ++i;
          ++deleted;
        } else {
          ++j;
          ++inserted;
        }
        ++k;
      }
      span.kind = deleted && inserted ? DiffKind::Replaced : deleted ? DiffKind::Removed : DiffKind::Inserted;
    }
    span.oldLength = a.offset(i) - span.oldStart;
    span.newLength = b.offset(j) - span.newStart;
    diff.spans.push_back(span);
  }
  return diff;
}

bool NameDiff::unchanged() const {
  return std::all_of(spans.begin(), spans.end(), [](const DiffSpan& s) { return s.kind == DiffKind::Kept; });
}

std::vector<DiffSpan> NameDiff::newNameSpans() const {
  std::vector<DiffSpan> out;
  for (const DiffSpan& s : spans)
    if (s.kind != DiffKind::Removed) out.push_back(s);
  return out;
}

std::vector<DiffSpan> NameDiff::goneFromOld() const {
  std::vector<DiffSpan> out;
  for (const DiffSpan& s : spans)
    if (s.kind == DiffKind::Removed || s.kind == DiffKind::Replaced) out.push_back(s);
  return out;
}

QString markedDiffText(QStringView oldName, QStringView newName, const NameDiff& diff) {
  QString text;
  text.reserve(newName.size() + oldName.size() / 2 + 8);
  for (const DiffSpan& s : diff.spans) {
    const QStringView gone = oldName.mid(s.oldStart, s.oldLength);
    const QStringView came = newName.mid(s.newStart, s.newLength);
    if (s.kind == DiffKind::Kept) {
      text += came;
      continue;
    }
    if (!gone.isEmpty()) {
      text += u"[-";
      text += gone;
      text += u"-]";
    }
    if (!came.isEmpty()) {
      text += u"{+";
      text += came;
      text += u"+}";
    }
  }
  return text;
}

}  // namespace vantorim::rename

/*
 * Builds the rename option pages that panels share, on a grid the caller supplies. Each builder
 * creates its edits, number fields and radio group through the panel kit. It places them with
 * labels in column 0 and controls in column 1, and returns the widgets the panel reads later. The
 * row below the last control gets the spare height, so the controls stay packed at the top. Side
 * callbacks go to the kit unchanged, so the panel decides what a change of side refreshes.
 */
#include "gui/common/OptionPages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace vantorim::rename {

// Both edits get hints only, and their labels are separate widgets. Since an edit has no caption
// of its own, hint() also makes the hint its accessible name.
ReplaceFields addReplaceFields(common::PanelKit& kit, QWidget* page, QGridLayout* grid) {
  ReplaceFields f;
  f.search = kit.edit(page, "Here you can enter the symbol series to be replaced.");
  f.replacement = kit.edit(page, "Here you can enter the new symbol series.");
  grid->addWidget(kit.label(page, "Symbol Series"), 0, 0);
  grid->addWidget(f.search, 0, 1);
  grid->addWidget(kit.label(page, "Replace Through"), 1, 0);
  grid->addWidget(f.replacement, 1, 1);
  grid->setRowStretch(2, 1);
  return f;
}

InsertFields addInsertFields(common::PanelKit& kit, QWidget* page, QGridLayout* grid, const InsertFieldsText& words,
                             const std::function<void(int)>& onSide) {
  InsertFields f;
  f.text = kit.edit(page, words.textHint);
  // The position is read-only from 0 to 255 and starts at 0. The row widget holding the edit and
  // its up-down pair goes on the grid; the edit alone is returned.
  const auto pos = kit.numberField(page, 0, 255, 0, true, "Position where the sign series shall be inserted.");
  f.position = pos.edit;
  // Two items in one column, with the first (from the start) checked. onSide gets 0 or 1 whenever
  // an item becomes checked after the group is built.
  f.side = kit.radioGroup(page, "Position From The", {words.words.fromStart, words.words.fromEnd}, 1, nullptr, onSide);
  if (words.sideHint) kit.hint(f.side, words.sideHint);
  grid->addWidget(kit.label(page, "Sign Series To Be Inserted"), 0, 0);
  grid->addWidget(f.text, 0, 1);
  grid->addWidget(kit.label(page, "Position"), 1, 0);
  grid->addWidget(pos.row, 1, 1, Qt::AlignLeft);
  grid->addWidget(f.side, 2, 0, 1, 2);
  grid->setRowStretch(3, 1);
  return f;
}

CutFields addCutFields(common::PanelKit& kit, QWidget* page, QGridLayout* grid, const CutFieldsText& words,
                       const std::function<void(int)>& onSide) {
  CutFields f;
  const auto count = kit.numberField(page, 0, 255, 0, true, words.countHint);
  // The position starts at firstPosition and cannot go below it, so a caller counting from 1 gets
  // the range 1..255 instead of 0..255.
  const auto pos = kit.numberField(page, words.firstPosition, 255, words.firstPosition, true,
                                   "Position where the signs shall be removed");
  f.count = count.edit;
  f.position = pos.edit;
  f.side = kit.radioGroup(page, "Position From The", {words.words.fromStart, words.words.fromEnd}, 1, nullptr, onSide);
  if (words.sideHint) kit.hint(f.side, words.sideHint);
  // countLabelHint may be null, in which case the label gets no hint.
  grid->addWidget(kit.label(page, "Number Of Signs To Be Removed", words.countLabelHint), 0, 0);
  grid->addWidget(count.row, 0, 1, Qt::AlignLeft);
  grid->addWidget(kit.label(page, "Position"), 1, 0);
  grid->addWidget(pos.row, 1, 1, Qt::AlignLeft);
  grid->addWidget(f.side, 2, 0, 1, 2);
  grid->setRowStretch(3, 1);
  return f;
}

QGroupBox* caseKindGroup(common::PanelKit& kit, QWidget* page, const char* itemContext,
                         const std::function<void(int)>& onPicked) {
  // Item ids 0 to 4 follow this list, so the index onPicked receives, and radioIndex returns, can
  // be used directly as the case kind.
  QGroupBox* group = kit.radioGroup(
      page, "Upper/Lower Case", {"Capitalize", "Upper Word Beginnings", "Upper Case", "Lower Case", "Invert Cases"}, 1,
      itemContext, onPicked);
  kit.hint(group, "Here you can choose which modification shall be undertaken");
  return group;
}

}  // namespace vantorim::rename

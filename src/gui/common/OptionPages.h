#pragma once
// Option pages the file rename's general layer and the folder rename both
// show: replacing, inserting and cutting out a series of characters, and the
// kind of a change of case. Each builder puts its controls on a grid of the
// page and hands them back; the panel connects what refreshes its preview.
// The captions go through the panel's kit, so each panel keeps its own
// translation context.

#include "gui/common/PanelKit.h"

#include <functional>

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace vantorim::rename {

// What the items are called where a position is counted from.
struct PositionWords {
  const char* fromStart;  // "Beginning Of The Filenames"
  const char* fromEnd;    // "End Of The Filenames"
};

struct ReplaceFields {
  QLineEdit* search = nullptr;
  QLineEdit* replacement = nullptr;
};
ReplaceFields addReplaceFields(common::PanelKit& kit, QWidget* page, QGridLayout* grid);

struct InsertFieldsText {
  const char* textHint;
  PositionWords words;
  const char* sideHint = nullptr;  // none when null
};
struct InsertFields {
  QLineEdit* text = nullptr;
  QLineEdit* position = nullptr;
  QGroupBox* side = nullptr;
};
InsertFields addInsertFields(common::PanelKit& kit, QWidget* page, QGridLayout* grid, const InsertFieldsText& words,
                             const std::function<void(int)>& onSide);

struct CutFieldsText {
  const char* countHint;
  PositionWords words;
  int firstPosition = 0;           // the lowest position (1: counted from 1)
  const char* sideHint = nullptr;  // none when null
  const char* countLabelHint = nullptr;
};
struct CutFields {
  QLineEdit* count = nullptr;
  QLineEdit* position = nullptr;
  QGroupBox* side = nullptr;
};
CutFields addCutFields(common::PanelKit& kit, QWidget* page, QGridLayout* grid, const CutFieldsText& words,
                       const std::function<void(int)>& onSide);

// The five kinds of a change of case, in the order of rename::CaseKind.
QGroupBox* caseKindGroup(common::PanelKit& kit, QWidget* page, const char* itemContext,
                         const std::function<void(int)>& onPicked);

}  // namespace vantorim::rename

#pragma once
// The panel kit: builders for the controls every tool panel repeats (radio
// groups, labelled edits, number fields with up-down buttons, tool buttons,
// option pages in a stack, the read-only target-folder field with its balloon
// tip), all on Qt layouts, and the caption table that re-captions a panel on a
// language change without touching its options. A control's hint becomes its
// tooltip and its status tip, so it also reaches the main window's status bar.

#include "core/app/Settings.h"

#include <QString>
#include <Qt>

#include <functional>
#include <initializer_list>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QPushButton;
class QToolButton;
class QWidget;

namespace vantorim::common {

class TBalloonHint;
class TUpDownLong;

// Named layout constants of the panels.
namespace panel_layout {
inline constexpr int kMargin = 4;          // inside group boxes and option pages
inline constexpr int kSpacing = 4;         // between the rows of a page
inline constexpr int kRadioSpacing = 2;    // between the items of a radio group
inline constexpr int kNumberEditChars = 9; // a number field shows this many digits
}  // namespace panel_layout

// Re-captions a panel: one entry per control, run on every language change.
class CaptionTable {
public:
  void add(std::function<void()> recaption) { m_entries.push_back(std::move(recaption)); }
  void apply() const {
    for (const auto& f : m_entries) f();
  }

private:
  std::vector<std::function<void()>> m_entries;
};

class PanelKit {
public:
  // Texts of `context` in the language `language()` gives at caption time.
  PanelKit(CaptionTable& captions, const char* context, std::function<app::TLanguage()> language);

  QString text(const char* source) const;
  QString text(const char* context, const char* source) const;

  // A message that lists items (failures, say) names this many; thousands of
  // lines help nobody.
  static constexpr int kListedLines = 10;
  // The first kListedLines of `lines`, then "and N more" for the rest.
  QStringList listed(const QStringList& lines) const;

  // A titled group of radio buttons, `columns` columns filled top to bottom;
  // the first item is checked. Items are looked up in `itemContext` (default:
  // the panel's context). `onPicked` runs when the user picks another item.
  QGroupBox* radioGroup(QWidget* parent, const char* title, std::initializer_list<const char*> items, int columns = 1,
                        const char* itemContext = nullptr, std::function<void(int)> onPicked = {});
  static QButtonGroup* buttonsOf(const QGroupBox* group);
  // The checked item (0 when none); setRadio checks one.
  static int radioIndex(const QGroupBox* group);
  static void setRadio(QGroupBox* group, int index);

  QLabel* label(QWidget* parent, const char* source, const char* hint = nullptr);
  QLineEdit* edit(QWidget* parent, const char* hint = nullptr);
  // An edit for a number with its up-down pair, in one row.
  struct NumberField {
    QWidget* row;
    QLineEdit* edit;
    TUpDownLong* upDown;
  };
  NumberField numberField(QWidget* parent, int lo, int hi, int initial, bool readOnly, const char* hint = nullptr);
  QToolButton* toolButton(QWidget* parent, const char* hint, Qt::ArrowType arrow = Qt::NoArrow);
  // A push button with its caption (re-set on language changes) and hint; the
  // object name, when given, is what tests and the layout check find it by.
  QPushButton* button(QWidget* parent, const char* caption, const char* hint = nullptr, const char* objectName = nullptr);
  // A page of `stack`, named `name`; its layout is the caller's.
  static QWidget* optionPage(QStackedWidget* stack, const char* name);
  // The read-only target-folder field: a click opens `onClick`, the balloon tip
  // explains it.
  struct TargetFolderField {
    QLineEdit* edit;
    TBalloonHint* balloon;
  };
  TargetFolderField targetFolderField(QWidget* parent, std::function<void()> onClick);
  // Tooltip, status tip and (for controls without a caption) accessible name.
  void hint(QWidget* w, const char* source);
  // A balloon tip (information icon, cream background) on `w` with a title
  // and text, both re-captioned on language changes.
  TBalloonHint* balloon(QWidget* w, const char* title, const char* text);
  // The caption `source` for `w` (label, button, group box title), re-set on every language change.
  void caption(QWidget* w, const char* source, const char* context = nullptr);

private:
  CaptionTable& m_captions;
  const char* m_context;
  std::function<app::TLanguage()> m_language;
};

}  // namespace vantorim::common

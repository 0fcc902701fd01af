#pragma once
// What tool panels use to reach an explorer list: the marked items, the folder
// it shows, a pause while a run changes the folder, a rebuild that keeps the
// view state, and navigation. The main window points each panel at the list the
// user last worked in; tests use a fake (tests/gui/support/FakeExplorer.h).

#include "core/search/FindFile.h"

#include <QList>
#include <QString>

#include <utility>

namespace vantorim::gui {

// One marked item of a list. `isFile` follows the one rule every panel shares:
// non-folders count as files, and so do folders whose name ends in ".zip"
// (lower-cased comparison).
struct MarkedItem {
  QString path;  // absolute; folders without a trailing '/'
  bool isFile = true;
  friend bool operator==(const MarkedItem&, const MarkedItem&) = default;
};

class ExplorerInterface {
public:
  virtual ~ExplorerInterface() = default;

  // The marked items in the order the list displays them.
  virtual QList<MarkedItem> markedItems() const = 0;
  // Path of the focused (or else the first marked) item; empty when none.
  virtual QString focusedPath() const = 0;
  // The folder the list shows, with a trailing '/'.
  virtual QString currentFolder() const = 0;
  // Text of the filter combo linked to this list ("*.*" when it has none).
  virtual QString filterText() const = 0;

  // Stops reacting to file-system changes until endUpdate(); calls nest.
  virtual void beginUpdate() = 0;
  // Ends a beginUpdate(); the outermost call re-reads the folder like rebuild().
  virtual void endUpdate() = 0;
  // Re-reads the folder, keeping view style, scroll position, sort order and the
  // marks of items that still exist.
  virtual void rebuild() = 0;
  // Shows `folder`; false (nothing changed) when it is not an existing folder.
  virtual bool setRoot(const QString& folder) = 0;
  // Marks exactly the given paths (others unmarked); paths without an item are skipped.
  // While paused, the list may take them when it reads the folder again at the
  // end of the pause (a run names the new paths of what it renamed).
  virtual void setMarkedPaths(const QStringList& paths) = 0;
};

// Pauses one list for a run and ends the pause on that same list. The main window
// may point the panel at the other pane while the run goes on (a marked item that
// vanishes from a pane is a change there); ending the pause on that pane instead
// would leave this one frozen, without repaints, for good.
class ExplorerPause {
public:
  explicit ExplorerPause(ExplorerInterface* list) : m_list(list) {
    if (m_list) m_list->beginUpdate();
  }
  ~ExplorerPause() { end(); }
  ExplorerPause(const ExplorerPause&) = delete;
  ExplorerPause& operator=(const ExplorerPause&) = delete;
  // The paused list; null once the pause has ended.
  ExplorerInterface* list() const { return m_list; }
  // Ends the pause now (the list is re-read); later calls do nothing.
  void end() {
    if (m_list) std::exchange(m_list, nullptr)->endUpdate();
  }

private:
  ExplorerInterface* m_list;
};

// The search-result list as the search panel fills it. It never re-reads itself.
class SearchResultsInterface {
public:
  virtual ~SearchResultsInterface() = default;
  virtual void clearResults() = 0;
  // Paths read from the disk and shown at once.
  virtual void addResults(const QStringList& paths) = 0;
  // Results as the search engine reports them; shown within a short interval.
  virtual void addFound(const QList<search::TFileInfo>& batch) = 0;
  // Shows every result added so far now.
  virtual void commitResults() = 0;
  virtual int resultCount() const = 0;
  // Gives the list the focus with its first result focused and selected, when
  // it holds results and does not have the focus yet.
  virtual void focusFirstResult() = 0;
  // Text of the list's status bar.
  virtual void setStatusText(const QString& text) = 0;
};

}  // namespace vantorim::gui

#pragma once
// The history of runs: every run in the journal that changed files, newest
// first, with what the selected run's undo would move back and what it would
// refuse (and why); "Undo run" turns it back off the UI thread. A second page
// answers "where did this file go": the changes whose path holds a text.
// The list is one query; the undo check of a run is made when it is selected.

#include "core/app/Settings.h"
#include "core/common/Journal.h"
#include "gui/common/LangText.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QGroupBox;

namespace vantorim::gui {

class ExplorerInterface;

class THistoryDialog : public QDialog, public common::LanguageAware {
  Q_OBJECT
public:
  // `journalPath` empty: the user's journal.
  explicit THistoryDialog(app::TLanguage language, QWidget* parent = nullptr, const QString& journalPath = {});
  ~THistoryDialog() override;

  // The lists paused during an undo and read again after it.
  void setExplorers(const QList<ExplorerInterface*>& lists) { m_explorers = lists; }

  // Reads the runs again (the newest 1000), keeping the selected run.
  void reload();
  // Selects the run `id`; false when it is not listed.
  bool selectRun(qint64 id);
  qint64 selectedRun() const;
  // Undoes the selected run (after the user has confirmed through the button).
  void undoSelectedRun();
  // Lists the changes whose path or target holds `text`.
  void search(const QString& text);

  // Parts, for tests.
  QTabWidget* pages() const { return m_pages; }
  QTreeWidget* runList() const { return m_runs; }
  QTreeWidget* previewList() const { return m_preview; }
  QPushButton* undoButton() const { return m_undo; }
  QLineEdit* searchField() const { return m_searchText; }
  QPushButton* searchButton() const { return m_searchButton; }
  QTreeWidget* foundList() const { return m_found; }
  QLabel* runSummary() const { return m_summary; }

  // The tool name of the journal in words ("rename" -> "Rename files").
  QString toolText(const common::JournalRun& run) const;

Q_SIGNALS:
  // After an undo changed files.
  void filesChanged();
  // After run `run` was undone (all or in part).
  void runUndone(qint64 run);

protected:
  void applyLanguage() override;

private:
  QString T(const char* source) const;
  void buildLayout();
  void fillRuns();
  void showSelectedRun();
  void updateRunRow(int row);
  QString stateText(common::RunState state) const;
  QString kindText(common::ChangeKind kind) const;
  QString undoStatusText(const common::JournalRun& run) const;

  QString m_journalPath;
  common::Journal m_journal;
  bool m_opened = false;
  QList<common::JournalRun> m_runList;
  // Undo checks made so far (run -> status text), dropped on reload.
  QHash<qint64, QString> m_checked;
  QList<ExplorerInterface*> m_explorers;
  bool m_busy = false;
  QString m_lastSearch;

  QTabWidget* m_pages = nullptr;
  QWidget* m_runPage = nullptr;
  QWidget* m_searchPage = nullptr;
  QSplitter* m_split = nullptr;
  QTreeWidget* m_runs = nullptr;
  QGroupBox* m_previewBox = nullptr;
  QTreeWidget* m_preview = nullptr;
  QLabel* m_summary = nullptr;
  QPushButton* m_undo = nullptr;
  QPushButton* m_close = nullptr;
  QLabel* m_searchLabel = nullptr;
  QLineEdit* m_searchText = nullptr;
  QPushButton* m_searchButton = nullptr;
  QTreeWidget* m_found = nullptr;
  QLabel* m_foundSummary = nullptr;
};

}  // namespace vantorim::gui

#pragma once
// TFileDuplicates: the duplicate finder's panel. The user lists the folders to
// search (or takes the explorer's), finds files of identical content and
// reviews them in the result dialog, or finds empty folders and moves them to
// the trash. The walks and comparisons run off the UI thread with progress and
// abort.

#include "core/app/Settings.h"
#include "core/garbage/DuplicateFinder.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"
#include "gui/common/ToolPanel.h"
#include "gui/garbage/ShowFoundDuplicatesDlg.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace vantorim::common {
class TBalloonHint;
}

namespace vantorim::garbage::gui {

class PanelRun;

class TFileDuplicates : public QWidget,
                        public common::LanguageAware,
                        public vantorim::gui::ToolPanel,
                        public vantorim::gui::UsesExplorer,
                        public vantorim::gui::RunsInBackground {
  Q_OBJECT
public:
  explicit TFileDuplicates(QWidget* parent = nullptr);
  ~TFileDuplicates() override;

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  void setExplorer(vantorim::gui::ExplorerInterface* list) override { m_explorer = list; }
  void setFileExtFilter(const QString& filter) override { m_filter = filter; }
  void stopWork() override;

  // Operations
  void AddSearchPath();
  void RemoveSearchPaths();
  void checkAllPaths(bool checked);
  // Adds a folder to the list as AddSearchPath does after the folder picker.
  void addPath(const QString& folder);
  void SearchDuplicates();
  void ShowDuplicates();
  void DeleteEmptyFolders();
  void Abort();

  // State for the main window and tests
  bool running() const;
  const DuplicateSearchResult& result() const { return m_result; }
  TShowFoundDuplicatesDlg* resultDialog() const { return m_dialog; }
  QStringList searchPaths() const;
  // The roots of the next run; empty optional when the run must not start.
  std::optional<QStringList> chooseRoots();

  struct Controls {
    QListWidget* paths;
    QPushButton* addPath;
    QPushButton* removePath;
    QPushButton* selectAll;
    QPushButton* deselectAll;
    QPushButton* search;
    QPushButton* viewResult;
    QPushButton* deleteEmpty;
    QPushButton* abort;
    QLabel* counterLabels[3];
    QLabel* counters[3];
    QProgressBar* progress;
    QProgressBar* marquee;
    QLabel* status;
  };
  const Controls& controls() const { return c; }
  common::TBalloonHint* balloonTip() const { return m_balloon; }

signals:
  // A search ended (not cancelled) and its result is ready to view.
  void searchFinished();

protected:
  void applyLanguage() override;

private:
  QString tr2(const char* source) const;
  void setRunState(bool on, bool emptyFolders);
  void showCounters();

  common::CaptionTable m_captions;
  common::PanelKit m_kit;
  Controls c{};
  common::TBalloonHint* m_balloon = nullptr;
  PanelRun* m_run;
  vantorim::gui::ExplorerInterface* m_explorer = nullptr;
  QString m_filter;
  QString m_lastAdded;
  DuplicateSearchResult m_result;
  QPointer<TShowFoundDuplicatesDlg> m_dialog;
  bool m_emptyFolderRun = false;
  bool m_resultViewable = false;  // a search ended and nothing was deleted from its result since
};

}  // namespace vantorim::garbage::gui

#pragma once
// TFileSearch: the search panel. Maps its controls to search criteria, runs the
// search engine on its worker thread and fills the search-result list while the
// search runs; progress and the final count go to the list's status bar.

#include "core/search/Catalog.h"
#include "core/search/FindFile.h"
#include "core/search/SearchForm.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"
#include "gui/common/ToolPanel.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QSocketNotifier;
class QDateEdit;
class QDateTimeEdit;
class QTabWidget;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;

namespace vantorim::common {
class TMarqueeProgressBar;
class TUpDownLong;
}  // namespace vantorim::common

namespace vantorim::search {

class TFileSearch : public QWidget,
                    public common::LanguageAware,
                    public gui::ToolPanel,
                    public gui::FillsSearchResults,
                    public gui::RunsInBackground {
  Q_OBJECT
public:
  explicit TFileSearch(QWidget* parent = nullptr);
  ~TFileSearch() override;

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  void setSearchResults(gui::SearchResultsInterface* results) override { m_results = results; }
  void stopWork() override { StopSearch(); }

  // Operations
  void StartSearch();
  void StopSearch();
  void chooseLocation();

  bool searching() const { return m_engine.Busy() || m_catalogQueryBusy; }
  SearchFormValues formValues() const;
  TFindFile& engine() { return m_engine; }
  // The catalog of names the panel answers from (nullptr while none is loaded).
  const Catalog* catalog() const { return m_catalog.get(); }
  bool catalogWorking() const { return m_catalogWorker != nullptr; }
  // Reads the saved catalog (on a worker) when none is loaded; builds a new one
  // of the location (the home folder for "/") on a worker with progress.
  void loadCatalog();
  void buildCatalog();
  // Shows the matches of the typed names at once when the catalog covers the location.
  void searchAsYouType();
  // Results shown per query as names are typed; Find shows them all.
  static constexpr int kTypedResultLimit = 1000;
  // The status text of a finished search.
  QString finishedText(std::uint64_t folders, int files, double seconds, bool aborted) const;

  struct Controls {
    QLineEdit* fileName;
    QLineEdit* containedText;
    QCheckBox* caseSensitive;
    QLineEdit* location;
    QToolButton* locationButton;
    QCheckBox* recursive;
    QCheckBox* instant;
    QPushButton* buildCatalog;
    QLabel* catalogState;
    QGroupBox* timeKind;
    QCheckBox* afterDate;
    QDateEdit* afterDateEdit;
    QCheckBox* afterTime;
    QTimeEdit* afterTimeEdit;
    QCheckBox* beforeDate;
    QDateEdit* beforeDateEdit;
    QCheckBox* beforeTime;
    QTimeEdit* beforeTimeEdit;
    QCheckBox* readOnly;
    QCheckBox* archive;
    QCheckBox* hidden;
    QCheckBox* system;
    QCheckBox* directory;
    QCheckBox* exactMatch;
    QLineEdit* minSize;
    common::TUpDownLong* minSizeUpDown;
    QLineEdit* maxSize;
    common::TUpDownLong* maxSizeUpDown;
    // Metadata: a page per kind of file.
    QTabWidget* metaPages;
    QCheckBox* takenFrom;
    QDateTimeEdit* takenFromEdit;
    QCheckBox* takenTo;
    QDateTimeEdit* takenToEdit;
    QLineEdit* camera;
    QLineEdit* minWidth;
    QLineEdit* maxWidth;
    QLineEdit* minHeight;
    QLineEdit* maxHeight;
    QLineEdit* keyword;
    QLineEdit* caption;
    QLineEdit* byLine;
    QLineEdit* artist;
    QLineEdit* album;
    QLineEdit* title;
    QLineEdit* genre;
    QLineEdit* yearFrom;
    QLineEdit* yearTo;
    QLineEdit* fontFamily;
    QPushButton* find;
    QPushButton* stop;
    common::TMarqueeProgressBar* marquee;
  } c{};

signals:
  void OnSearchFinished(bool aborted);

protected:
  void applyLanguage() override;

private:
  QWidget* buildNameColumn();
  QWidget* buildDateColumn();
  QWidget* buildMiscColumn();
  QWidget* buildMetadataColumn();
  QWidget* buildButtons();
  void searchBegun();
  void searchFinished(bool aborted);
  void showProgress();
  void catalogReady(std::unique_ptr<Catalog> catalog, const QString& problem);
  void catalogEvents();
  void showCatalogState();
  void runCatalogSearch(const TSearchCriteria& criteria);
  void catalogSearchFinished(bool aborted, std::uint64_t folders);
  bool catalogCovers(const TSearchCriteria& criteria) const;
  void stopCatalogWork();
  QString tr2(const char* source) const { return text("TFileSearch", source); }

  QWidget* m_inner = nullptr;
  common::CaptionTable m_captions;
  common::PanelKit m_kit;
  TFindFile m_engine;
  gui::SearchResultsInterface* m_results = nullptr;
  QElapsedTimer m_started;
  QTimer m_progress;  // shows the folder being searched
  mutable QMutex m_folderMutex;
  QString m_currentFolder;  // written by the worker

  // The catalog: used by the UI thread, or by the query worker while
  // m_catalogQueryBusy (then nothing else touches it).
  std::unique_ptr<Catalog> m_catalog;
  QSocketNotifier* m_watchNotifier = nullptr;
  QThread* m_catalogWorker = nullptr;  // loads or builds a catalog of its own
  std::atomic<bool> m_catalogCancel{false};
  CatalogProgress m_catalogProgress;
  bool m_building = false;
  QString m_catalogProblem;
  QThread* m_queryWorker = nullptr;
  bool m_catalogQueryBusy = false;
  std::atomic<bool> m_queryCancel{false};
  QTimer m_typing;        // coalesces keystrokes into one query
  QTimer m_catalogClock;  // refreshes the catalog's age and the build progress
};

}  // namespace vantorim::search

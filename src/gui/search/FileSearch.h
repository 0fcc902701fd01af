#pragma once
// TFileSearch: the search panel. Maps its controls to search criteria, runs the
// search engine on its worker thread and fills the search-result list while the
// search runs; progress and the final count go to the list's status bar.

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
class QDateEdit;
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

  bool searching() const { return m_engine.Busy(); }
  SearchFormValues formValues() const;
  TFindFile& engine() { return m_engine; }
  // The status text of a finished search.
  QString finishedText(std::uint64_t folders, int files, double seconds, bool aborted) const;

  struct Controls {
    QLineEdit* fileName;
    QLineEdit* containedText;
    QCheckBox* caseSensitive;
    QLineEdit* location;
    QToolButton* locationButton;
    QCheckBox* recursive;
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
  QWidget* buildButtons();
  void searchBegun();
  void searchFinished(bool aborted);
  void showProgress();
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
};

}  // namespace vantorim::search

#pragma once
// TFolderStatistic: how a folder's content is spread over its subfolders, as a
// table and a pie. The sizes are computed on a worker thread; the table fills
// as subfolders finish, and a new folder cancels the running computation.

#include "core/folders/FolderFill.h"
#include "gui/common/LangText.h"
#include "gui/common/ToolPanel.h"

#include <QWidget>

#include <atomic>
#include <memory>

class QChartView;
class QCheckBox;
class QLabel;
class QPieSeries;
class QScrollArea;
class QTableWidget;
class QThread;
class QToolButton;

namespace vantorim::folders_gui {

class TFolderStatistic : public QWidget,
                         public common::LanguageAware,
                         public gui::ToolPanel,
                         public gui::FollowsFocusedItem,
                         public gui::RunsInBackground {
  Q_OBJECT
public:
  explicit TFolderStatistic(QWidget* parent = nullptr);
  ~TFolderStatistic() override;

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  void showItem(const QString& path) override { setActFolder(path); }
  void stopWork() override { abort(); }

  // A new folder starts the computation; the same folder again clears it, so
  // that setting it a third time computes again.
  void setActFolder(const QString& folder);
  QString actFolder() const { return m_actFolder; }
  void setTortenFarbe(int family) { m_family = family > 2 ? 2 : (family < 0 ? 0 : family); }
  int tortenFarbe() const { return m_family; }
  void abort();

  bool computing() const { return m_running != nullptr; }
  const QList<folders::FillRow>& rows() const { return m_rows; }
  // The comparison with the folder's last scan, once a computation ended.
  const folders::FillSince& since() const { return m_since; }
  QCheckBox* grownOnlyBox() const { return m_grownOnly; }
  QLabel* sinceLabel() const { return m_sinceLabel; }
  // "+1.2 GByte since 12.12.2026 14:03" in the panel's language; empty without a delta.
  QString deltaTip(const std::optional<common::ScanDelta>& delta) const;
  QTableWidget* table() const { return m_table; }
  QPieSeries* pie() const { return m_pie; }
  QToolButton* abortButton() const { return m_abort; }
  QLabel* statusFolder() const { return m_statusFolder; }
  QLabel* statusProgress() const { return m_statusProgress; }

signals:
  void computationEnded(bool cancelled);

protected:
  void applyLanguage() override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct Run;
  void start(const QString& folder);
  void rowStarted(const Run* run, qsizetype index, qsizetype count);
  void rowDone(const Run* run, const folders::FillRow& row);
  void finished(const Run* run, bool cancelled, const QList<folders::FillRow>& rows, const folders::FillSince& since);
  void fillRow(int tableRow, const folders::FillRow& row, bool gone = false);
  void fillTable();
  void showSince();
  void fillPie();
  void layoutBox();

  QString m_actFolder;
  int m_family = 0;
  bool m_layingOut = false;  // layoutBox is at work (its changes resize the viewport)
  QList<folders::FillRow> m_rows;
  folders::FillSince m_since;
  bool m_compared = false;  // m_since belongs to the rows shown
  std::shared_ptr<Run> m_running;
  QList<QThread*> m_threads;  // ended or cancelled runs still on their way out

  QScrollArea* m_box = nullptr;
  QWidget* m_content = nullptr;
  QChartView* m_chart = nullptr;
  QPieSeries* m_pie = nullptr;
  QTableWidget* m_table = nullptr;
  QLabel* m_sinceLabel = nullptr;
  QCheckBox* m_grownOnly = nullptr;
  QToolButton* m_abort = nullptr;
  QLabel* m_statusFolder = nullptr;
  QLabel* m_statusProgress = nullptr;
};

}  // namespace vantorim::folders_gui

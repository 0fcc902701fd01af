#pragma once
// TFileSorting: the sorting panel. Moves or copies the marked files (or every
// file below the list's folder) into group folders of a target folder, and
// undoes the last move.

#include "core/app/Settings.h"
#include "core/fileops/FileSorting.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"
#include "gui/common/ToolPanel.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QStackedWidget;

namespace vantorim::common {
class TBalloonHint;
class TUpDownLong;
}

namespace vantorim::fileops {

class TFileSorting : public QWidget,
                     public common::LanguageAware,
                     public gui::ToolPanel,
                     public gui::UsesExplorer,
                     public gui::SortsFiles,
                     public gui::CanUndo {
  Q_OBJECT
public:
  explicit TFileSorting(QWidget* parent = nullptr);
  ~TFileSorting() override;

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  void applySettings(const app::Settings& settings) override;
  void setExplorer(gui::ExplorerInterface* list) override { m_explorer = list; }
  void setFileExtFilter(const QString& filter) override { m_fileExtFilter = filter; }

  void SortFiles() override;
  bool canSortNow() const override { return true; }
  void UndoSort();
  QList<app::UndoEvent> undoableRuns() const override { return {app::UndoEvent::FileSorting}; }
  void undoRun(app::UndoEvent) override { UndoSort(); }
  QString logPath() const { return m_workingDirectory + m_protocolFile; }
  void setWorkingDirectory(const QString& value);
  void setDateFormat(app::TDateFormat value) { m_dateFormat = value; }

  // What the controls say (the target root left empty).
  SortSettings settings() const;

  struct Controls {
    QGroupBox* criterion;
    QGroupBox* action;
    QStackedWidget* pages;
    QGroupBox* initialKind;
    QComboBox* from;
    QComboBox* to;
    common::TUpDownLong* minLength;
    QLineEdit* text;
    QLineEdit* lower;
    QLineEdit* upper;
    QComboBox* lowerUnit;
    QComboBox* upperUnit;
    QLineEdit* target;
    QCheckBox* recursive;
    QCheckBox* dateTaken;  // date: the day a photo was taken (EXIF) where it has one
  };
  const Controls& controls() const { return c; }
  // The balloon tip of the criterion group.
  common::TBalloonHint* criterionBalloon() const { return m_criterionBalloon; }

signals:
  void OnSort(bool undoPossible);
  void OnUndo();

protected:
  void applyLanguage() override;

private:
  void build();
  void chooseTargetRoot();
  QStringList collectFiles();
  void tellFailures(const char* heading, const QStringList& lines);

  common::CaptionTable m_captions;
  common::PanelKit m_kit;
  Controls c{};
  common::TBalloonHint* m_criterionBalloon = nullptr;
  bool m_busy = false;
  app::TDateFormat m_dateFormat = app::dfDDMMYYYY;
  QString m_workingDirectory;
  QString m_protocolFile = QStringLiteral("Protokoll.txt");
  QString m_fileExtFilter = QStringLiteral("*.*");
  gui::ExplorerInterface* m_explorer = nullptr;
};

}  // namespace vantorim::fileops

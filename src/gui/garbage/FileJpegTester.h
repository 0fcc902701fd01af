#pragma once
// TFileJpegTester: finds damaged JPEG files and copies or moves them into a
// folder of their own (a move can be undone from the main window), and makes
// JPEG files smaller by removing metadata, a comment and data after the end of
// the image. Runs go off the UI thread with progress and abort.

#include "core/app/Settings.h"
#include "core/garbage/JpegTester.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"
#include "gui/common/ToolPanel.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace vantorim::common {
class TBalloonHint;
}

namespace vantorim::garbage::gui {

class PanelRun;

class TFileJpegTester : public QWidget,
                        public common::LanguageAware,
                        public vantorim::gui::ToolPanel,
                        public vantorim::gui::UsesExplorer,
                        public vantorim::gui::CanUndo,
                        public vantorim::gui::RunsInBackground {
  Q_OBJECT
public:
  explicit TFileJpegTester(QWidget* parent = nullptr);
  ~TFileJpegTester() override;

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  void applySettings(const app::Settings& settings) override;
  void setExplorer(vantorim::gui::ExplorerInterface* list) override { m_explorer = list; }
  void setFileExtFilter(const QString&) override {}
  void stopWork() override;
  QList<app::UndoEvent> undoableRuns() const override { return {app::UndoEvent::JpegMoves}; }
  void undoRun(app::UndoEvent event) override;

  // Properties
  const QString& WorkingDirectory() const { return m_workingDirectory; }
  void setWorkingDirectory(const QString& value);
  const QString& ProtocolFile() const { return m_protocolFile; }
  void setProtocolFile(const QString& value) { m_protocolFile = value; }

  // Operations
  void TestJpegFiles();
  void ReduceJpegFiles();
  void ShowInvalidFolder();
  void UndoMove();
  void Abort();

  bool running() const;
  const JpegTestResult& lastTest() const { return m_lastTest; }
  const JpegReduceResult& lastReduction() const { return m_lastReduction; }

  struct Controls {
    QTabWidget* pages;
    QGroupBox* testMode;      // copy / move
    QPushButton* test;
    QPushButton* viewResult;
    QGroupBox* reduceMode;    // originals / copies
    QCheckBox* removeApplication;
    QCheckBox* removeComments;
    QCheckBox* removeTrailing;
    QPushButton* reduce;
    QCheckBox* recursive;
    QLineEdit* targetDir;
    QLabel* counterLabels[3];
    QLabel* counters[3];
    QProgressBar* progress;
    QPushButton* abort;
  };
  const Controls& controls() const { return c; }

protected:
  void applyLanguage() override;

private:
  QString tr2(const char* source) const;
  void setRunState(bool on);
  std::optional<QStringList> collectFiles();
  void showProgress();
  void inform(const QString& text, int type) const;

  common::CaptionTable m_captions;
  common::PanelKit m_kit;
  Controls c{};
  PanelRun* m_run;
  vantorim::gui::ExplorerInterface* m_explorer = nullptr;
  QString m_workingDirectory;
  QString m_protocolFile = QStringLiteral("Protokoll.txt");
  QString m_invalidFolder;  // of the last test
  JpegTestResult m_lastTest;
  JpegReduceResult m_lastReduction;
  qint64 m_total = 0;
};

}  // namespace vantorim::garbage::gui

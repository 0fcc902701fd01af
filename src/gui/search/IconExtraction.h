#pragma once
// TIconExtraction: shows every icon of the chosen programs, libraries and icon
// files as a grid of tiles and saves them as ".ico" or ".bmp" files. Icons are
// read and files written on a worker thread; the panel stays responsive and an
// abort button stops a run between items.

#include "core/formats/IconImage.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"
#include "gui/common/ToolPanel.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <memory>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QThread;

namespace vantorim::common {
class TBalloonHint;
class TMarqueeProgressBar;
}  // namespace vantorim::common

namespace vantorim::search {

// One icon on the panel.
class TIconTile : public QWidget {
  Q_OBJECT
public:
  static constexpr int kSize = 32;
  explicit TIconTile(QWidget* parent = nullptr);
  const formats::IconImage& Icon() const { return m_icon; }
  void setIcon(const formats::IconImage& icon);
  QSize sizeHint() const override { return {kSize, kSize}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  formats::IconImage m_icon;
  QImage m_picture;
};

// The box the tiles sit in: rows of tiles 34 pixels apart from (2, 2), wrapping
// before a tile would begin beyond (width - 26) / 34 * 34.
class TIconTileBox : public QWidget {
  Q_OBJECT
public:
  static constexpr int kPitch = 34;
  static constexpr int kMaxTiles = 4096;
  explicit TIconTileBox(QWidget* parent = nullptr);
  // Where tile `index` sits in a box `width` pixels wide.
  static QPoint tilePosition(int index, int width);
  TIconTile* addTile(const formats::IconImage& icon);
  void clear();
  int count() const { return int(m_tiles.size()); }
  TIconTile* tile(int i) const { return m_tiles[i]; }
  // The width the rows are laid out for (the scroll area's viewport).
  void setRowWidth(int width);

private:
  void place(int from);
  QList<TIconTile*> m_tiles;
  int m_rowWidth = 308;
};

class TIconExtraction : public QWidget,
                        public common::LanguageAware,
                        public gui::ToolPanel,
                        public gui::UsesExplorer,
                        public gui::RunsInBackground {
  Q_OBJECT
public:
  explicit TIconExtraction(QWidget* parent = nullptr);
  ~TIconExtraction() override;

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  void applySettings(const app::Settings& settings) override;
  void setExplorer(gui::ExplorerInterface* list) override { m_explorer = list; }
  void setFileExtFilter(const QString& value) override;
  const QString& FileExtFilter() const { return m_fileExtFilter; }
  const QStringList& masks() const { return m_masks; }
  const QString& WorkingDirectory() const { return m_workingDirectory; }
  void setWorkingDirectory(const QString& value);
  void stopWork() override;

  // Operations; each returns at once and runs on a worker thread.
  void SearchIcons();
  void SaveIconsAsIco();
  void SaveIconsAsBmp();
  void Abort() { m_cancel = true; }
  bool running() const { return m_running; }
  // Waits, keeping events flowing, until the run has ended (tests, closing).
  void waitForRun();
  // The folder a save goes to: the target field, or "Icons/" below the working directory.
  QString targetFolder() const;

  TIconTileBox* tiles() const { return m_box; }

  struct Controls {
    QPushButton* search;
    QPushButton* save;
    QPushButton* saveBmp;
    QPushButton* abort;
    QProgressBar* progress;
    common::TMarqueeProgressBar* marquee;
    QCheckBox* recursive;
    QLineEdit* target;
    common::TBalloonHint* balloon;
    QScrollArea* scroll;
  } c{};

signals:
  // A run ended (search or save).
  void runEnded();

protected:
  void applyLanguage() override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void enterRunState();
  void leaveRunState();
  void save(bool asBitmap);
  void startWorker(std::function<void()> work);
  QString tr2(const char* source) const { return text("TIconExtraction", source); }

  common::CaptionTable m_captions;
  common::PanelKit m_kit;
  TIconTileBox* m_box = nullptr;
  gui::ExplorerInterface* m_explorer = nullptr;
  QString m_fileExtFilter = QStringLiteral("*.*");
  QStringList m_masks{QStringLiteral("*.*")};
  QString m_workingDirectory;
  std::atomic_bool m_cancel{false};
  bool m_running = false;
  QThread* m_worker = nullptr;
};

}  // namespace vantorim::search

/*
 * Shows the icons held in files as a grid of tiles and saves them as numbered icon or bitmap
 * files. SearchIcons gathers files, either the explorer's marked files or a recursive search of
 * its current folder by the extension masks, and a worker thread reads each file and posts every
 * icon to the UI thread, where TIconTileBox lays it out as a TIconTile. save snapshots the tiles'
 * icons and writes them on a worker into the target folder. enterRunState and leaveRunState
 * bracket every run: m_running refuses a second run, the workers poll m_cancel, and the worker's
 * queued finished signal ends the run and emits runEnded, to which each run attaches a single-shot
 * handler for its closing message.
 */
#include "gui/search/IconExtraction.h"

#include "core/platform/FileOps.h"
#include "core/common/FileHelpers.h"
#include "core/formats/IconReader.h"
#include "core/formats/IconWriter.h"
#include "gui/common/DialogService.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/common/GuiHelpers.h"
#include "gui/common/ProgressBars.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>

namespace vantorim::search {

namespace pl = common::panel_layout;

namespace {
constexpr char kContext[] = "TIconExtraction";

// Converts an icon to ARGB32. A 32-bit source keeps its own alpha per pixel. Any other depth is
// made fully transparent where the mask is set and forced opaque elsewhere by setting the alpha
// byte to FF.
QImage pictureOf(const formats::IconImage& icon) {
  QImage image(icon.width, icon.height, QImage::Format_ARGB32);
  const bool hasAlpha = icon.sourceBitsPerPixel == 32;
  for (int y = 0; y < icon.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < icon.width; ++x) {
      const std::uint32_t p = icon.pixel(x, y);
      if (hasAlpha)
        line[x] = p;
      else
        line[x] = icon.masked(x, y) ? qRgba(0, 0, 0, 0) : (p | 0xFF000000u);
    }
  }
  return image;
}
}  // namespace

// ---------------------------------------------------------------- tiles

TIconTile::TIconTile(QWidget* parent) : QWidget(parent) { setFixedSize(kSize, kSize); }

void TIconTile::setIcon(const formats::IconImage& icon) {
  m_icon = icon;
  m_picture = icon.isValid() ? pictureOf(icon) : QImage();
  update();
}

void TIconTile::paintEvent(QPaintEvent*) {
  if (m_picture.isNull()) return;
  QPainter p(this);
  // Small icons sit in the middle of the tile; all others fill it.
  const QRect target = (m_icon.width == 16 && m_icon.height == 16) ? QRect(9, 9, 16, 16) : rect();
  p.drawImage(target, m_picture);
}

TIconTileBox::TIconTileBox(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("IconTiles"));
  setAutoFillBackground(true);
}

// The usable width is cut by 26 and rounded down to a multiple of kPitch. Take width = 26 +
// 5*kPitch + r with r < kPitch and kPitch > 2: rowWidth is 5*kPitch and perRow is
// (5*kPitch-2)/kPitch + 1 = 5, so index 7 lands in column 2, row 1, at (2+2*kPitch, 2+kPitch). A
// width too small to give rowWidth of 2 or more still yields one tile per row.
QPoint TIconTileBox::tilePosition(int index, int width) {
  const int rowWidth = (width - 26) / kPitch * kPitch;
  const int perRow = rowWidth >= 2 ? (rowWidth - 2) / kPitch + 1 : 1;
  return {2 + (index % perRow) * kPitch, 2 + (index / perRow) * kPitch};
}

// Past kMaxTiles the icon is dropped and nullptr returned. Only the new tile is moved, since the
// earlier ones keep their places.
TIconTile* TIconTileBox::addTile(const formats::IconImage& icon) {
  if (count() >= kMaxTiles) return nullptr;
  auto* t = new TIconTile(this);
  t->setIcon(icon);
  m_tiles.append(t);
  place(count() - 1);
  t->show();
  return t;
}

// place(0) with no tiles sets the minimum height to 0, and resize keeps the box at least 1 pixel
// high.
void TIconTileBox::clear() {
  qDeleteAll(m_tiles);
  m_tiles.clear();
  place(0);
}

// Tiles are laid out again only when the width really changes, because resizeEvent calls this on
// every resize.
void TIconTileBox::setRowWidth(int width) {
  if (width == m_rowWidth) return;
  m_rowWidth = width;
  place(0);
}

// Moves tiles from index from onward. The box height is the bottom of the last tile's row, and the
// width follows the row width so the scroll area sees the full grid.
void TIconTileBox::place(int from) {
  for (int i = from; i < count(); ++i) m_tiles[i]->move(tilePosition(i, m_rowWidth));
  const int last = count() - 1;
  const int height = last < 0 ? 0 : tilePosition(last, m_rowWidth).y() + kPitch;
  setMinimumSize(TIconTile::kSize + 4, height);
  resize(m_rowWidth, std::max(height, 1));
}

// ---------------------------------------------------------------- panel

TIconExtraction::TIconExtraction(QWidget* parent)
    : QWidget(parent), m_kit(m_captions, kContext, [this] { return language(); }) {
  setObjectName(QStringLiteral("IconExtraction01"));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(pl::kSpacing);

  c.scroll = new QScrollArea(this);
  c.scroll->setObjectName(QStringLiteral("ScrollBoxIcons"));
  // Horizontal scrolling is off and the inner widget is not resizable. The box's size comes from
  // place(), and its width tracks the viewport through resizeEvent.
  c.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  c.scroll->setMinimumWidth(308);
  m_box = new TIconTileBox;
  c.scroll->setWidget(m_box);
  c.scroll->setWidgetResizable(false);
  outer->addWidget(c.scroll, 1);

  auto* right = new QWidget(this);
  auto* v = new QVBoxLayout(right);
  v->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  v->setSpacing(pl::kSpacing);
  auto* buttons = new QHBoxLayout;
  c.search = new QPushButton(right);
  c.search->setIcon(common::themeIcon({"edit-find", "system-search"}));
  m_kit.caption(c.search, "Search Icons");
  c.save = new QPushButton(right);
  c.save->setIcon(common::themeIcon({"document-save"}));
  m_kit.caption(c.save, "Save Icons");
  c.saveBmp = new QPushButton(right);
  c.saveBmp->setIcon(common::themeIcon({"document-save-as", "document-save"}));
  m_kit.caption(c.saveBmp, "Save Icons as BMP");
  c.abort = new QPushButton(right);
  c.abort->setIcon(common::themeIcon({"process-stop", "dialog-cancel"}));
  m_kit.caption(c.abort, "Abort");
  // Abort appears only while a run is active (see enterRunState).
  c.abort->setVisible(false);
  for (QPushButton* b : {c.search, c.save, c.saveBmp, c.abort}) buttons->addWidget(b);
  buttons->addStretch(1);
  v->addLayout(buttons);
  c.recursive = new QCheckBox(right);
  m_kit.caption(c.recursive, "Search Directories Recursive");
  v->addWidget(c.recursive);
  auto* targetRow = new QHBoxLayout;
  auto* folderIcon = new QLabel(right);
  folderIcon->setPixmap(common::themeIcon({"folder"}).pixmap(16, 16));
  targetRow->addWidget(folderIcon);
  targetRow->addWidget(m_kit.label(right, "Destination Directory"));
  targetRow->addStretch(1);
  v->addLayout(targetRow);
  // The browse callback reads c.target, which is assigned just below. That works because the
  // callback runs only after a click, by which time c.target is set.
  const common::PanelKit::TargetFolderField target = m_kit.targetFolderField(right, [this] {
    common::SelectFolderForEdit(c.target, language());
  });
  c.target = target.edit;
  c.target->setObjectName(QStringLiteral("EditTarget"));
  c.balloon = target.balloon;
  m_kit.hint(c.target, "Set destination directory. Please click !!!");
  v->addWidget(c.target);
  c.progress = new QProgressBar(right);
  c.progress->setTextVisible(false);
  c.progress->setFixedHeight(12);
  c.progress->setVisible(false);
  c.marquee = new common::TMarqueeProgressBar(right);
  c.marquee->setFixedHeight(12);
  c.marquee->setVisible(false);
  v->addWidget(c.progress);
  v->addWidget(c.marquee);
  v->addStretch(1);
  outer->addWidget(right, 1);

  connect(c.search, &QPushButton::clicked, this, &TIconExtraction::SearchIcons);
  connect(c.save, &QPushButton::clicked, this, &TIconExtraction::SaveIconsAsIco);
  connect(c.saveBmp, &QPushButton::clicked, this, &TIconExtraction::SaveIconsAsBmp);
  connect(c.abort, &QPushButton::clicked, this, &TIconExtraction::Abort);
  applyLanguage();
}

// Cancels and waits for any worker, because the worker lambdas use this and its members.
TIconExtraction::~TIconExtraction() { stopWork(); }

void TIconExtraction::applyLanguage() { m_captions.apply(); }

void TIconExtraction::applySettings(const app::Settings& settings) {
  setWorkingDirectory(workingDirectoryOf(settings));
}

// A non-empty directory always ends with a slash. An empty one stays empty, and then targetFolder
// falls back to the relative "Icons/".
void TIconExtraction::setWorkingDirectory(const QString& value) {
  QString v = value;
  if (!v.isEmpty() && !v.endsWith(QLatin1Char('/'))) v += QLatin1Char('/');
  m_workingDirectory = v;
}

// An unchanged filter keeps the current masks. "*.*" is taken whole. Otherwise the text is split
// on '|' and trimmed, with empty pieces dropped, so "*.exe | *.dll|" gives "*.exe" and "*.dll".
void TIconExtraction::setFileExtFilter(const QString& value) {
  if (value == m_fileExtFilter) return;
  m_fileExtFilter = value;
  m_masks.clear();
  if (value == QStringLiteral("*.*")) {
    m_masks << value;
    return;
  }
  for (const QString& m : value.split(QLatin1Char('|')))
    if (!m.trimmed().isEmpty()) m_masks << m.trimmed();
}

void TIconExtraction::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_box->setRowWidth(c.scroll->viewport()->width());
}

// An empty field falls back to the working directory plus "Icons/". The result always ends with a
// slash so file names can be appended to it.
QString TIconExtraction::targetFolder() const {
  QString folder = c.target->text().trimmed();
  if (folder.isEmpty()) folder = m_workingDirectory + QStringLiteral("Icons/");
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

void TIconExtraction::enterRunState() {
  m_running = true;
  m_cancel = false;
  QApplication::setOverrideCursor(Qt::BusyCursor);
  for (QPushButton* b : {c.search, c.save, c.saveBmp}) b->setEnabled(false);
  c.marquee->setVisible(true);
  c.marquee->setActive(true);
  c.abort->setVisible(true);
  // The range starts at 0..1 until the worker posts the real total.
  c.progress->setRange(0, 1);
  c.progress->setValue(0);
  c.progress->setVisible(true);
}

void TIconExtraction::leaveRunState() {
  QApplication::restoreOverrideCursor();
  for (QPushButton* b : {c.search, c.save, c.saveBmp}) b->setEnabled(true);
  c.marquee->setActive(false);
  c.marquee->setVisible(false);
  c.abort->setVisible(false);
  c.progress->setVisible(false);
  m_running = false;
  emit runEnded();
}

// finished is queued so the cleanup runs on the UI thread. m_worker is cleared before
// leaveRunState, so runEnded handlers run with no worker set.
void TIconExtraction::startWorker(std::function<void()> work) {
  m_worker = QThread::create(std::move(work));
  connect(m_worker, &QThread::finished, this, [this] {
    m_worker->deleteLater();
    m_worker = nullptr;
    leaveRunState();
  }, Qt::QueuedConnection);
  m_worker->start();
}

// Pumps events in 20 ms slices until the queued finished handler calls leaveRunState and clears
// m_running.
void TIconExtraction::waitForRun() {
  while (m_running) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Blocks the calling thread until the worker returns. The worker stops at its next m_cancel check.
void TIconExtraction::stopWork() {
  m_cancel = true;
  if (m_worker) m_worker->wait();
}

void TIconExtraction::SearchIcons() {
  if (m_running) return;
  enterRunState();
  m_box->clear();
  if (m_explorer) setFileExtFilter(m_explorer->filterText());
  QStringList files;
  const bool recursive = c.recursive->isChecked();
  QString folder;
  if (!recursive) {
    if (m_explorer)
      for (const gui::MarkedItem& m : m_explorer->markedItems())
        if (m.isFile) files << m.path;
    // No worker has been started at this point, so the run is ended here directly.
    if (files.isEmpty()) {
      common::LangMessageDlg(tr2("No file marked yet !"), common::mtInformation, {common::mbOK}, language());
      leaveRunState();
      return;
    }
  } else {
    // Without an explorer the folder is empty, so each mask is searched as given.
    folder = m_explorer ? m_explorer->currentFolder() : QString();
  }
  // The masks are copied so the worker never reads m_masks, which the UI thread can replace.
  const QStringList masks = m_masks;
  // Shared by the worker and the single-shot runEnded handler, which reports an empty recursive
  // search after the run ends.
  auto noFiles = std::make_shared<std::atomic_bool>(false);
  connect(this, &TIconExtraction::runEnded, this, [this, noFiles] {
    if (*noFiles) common::LangMessageDlg(tr2("No file found !"), common::mtInformation, {common::mbOK}, language());
  }, Qt::SingleShotConnection);
  // Counts the tiles posted so far. addTile runs later on the UI thread, so the worker cannot use
  // the box's count to stop at kMaxTiles.
  auto placed = std::make_shared<std::atomic_int>(0);
  startWorker([this, files, recursive, folder, masks, noFiles, placed]() mutable {
    if (recursive) {
      for (const QString& mask : masks) {
        if (m_cancel) break;
        // Each mask is searched under the folder with the results appended to files. The
        // duplicates that overlapping masks produce are then removed.
        common::FindFilesRecursive(folder + mask, files, [] {});
      }
      files.removeDuplicates();
      if (files.isEmpty()) {
        *noFiles = true;
        return;
      }
    }
    const int total = int(files.size());
    // The bar's range becomes the file count before reading starts, and each file then advances it
    // by one.
    QMetaObject::invokeMethod(this, [this, total] { c.progress->setRange(0, total); }, Qt::QueuedConnection);
    for (int i = 0; i < total && !m_cancel; ++i) {
      formats::IconReadResult r = formats::readIconsFromFile(files[i]);  // errors of one file are skipped
      for (formats::ExtractedIcon& icon : r.icons) {
        if (m_cancel || placed->load() >= TIconTileBox::kMaxTiles) break;
        ++*placed;
        // The image is moved into the queued call, so the worker keeps no copy of it.
        QMetaObject::invokeMethod(this, [this, image = std::move(icon.image)] { m_box->addTile(image); },
                                  Qt::QueuedConnection);
      }
      // Posts i+1 after the file is read, so the bar reaches total exactly when the last file is
      // done.
      QMetaObject::invokeMethod(this, [this, i] { c.progress->setValue(i + 1); }, Qt::QueuedConnection);
    }
  });
}

void TIconExtraction::SaveIconsAsIco() { save(false); }

void TIconExtraction::SaveIconsAsBmp() { save(true); }

void TIconExtraction::save(bool asBitmap) {
  if (m_running) return;
  enterRunState();
  QString folder = targetFolder();
  std::vector<formats::IconImage> icons;
  // The icons are copied on the UI thread first, because the worker must not touch the tiles.
  icons.reserve(size_t(m_box->count()));
  for (int i = 0; i < m_box->count(); ++i) icons.push_back(m_box->tile(i)->Icon());
  // With no tiles the range stays 0..1 rather than an empty 0..0.
  c.progress->setRange(0, std::max<int>(1, int(icons.size())));
  // The save is one run in the journal ("icons"), the folder made in it.
  auto outcome = std::make_shared<formats::IconSaveRun>();
  connect(this, &TIconExtraction::runEnded, this, [this, outcome, folder, total = int(icons.size())] {
    // A journal failure is reported instead of the failure count. A save with no failures shows no
    // message.
    if (outcome->journalRefused || outcome->stoppedByJournal)
      common::LangMessageDlg(tr2("The journal cannot be written, the icons were not saved:\n%1").arg(outcome->journalError),
                             common::mtError, {common::mbOK}, language());
    else if (outcome->failed() > 0)
      common::LangMessageDlg(tr2("%1 of %2 icons could not be saved into %3.").arg(outcome->failed()).arg(total).arg(folder),
                             common::mtError, {common::mbOK}, language());
  }, Qt::SingleShotConnection);
  startWorker([this, icons = std::move(icons), folder, asBitmap, outcome] {
    common::RunHooks hooks;
    hooks.cancel = &m_cancel;
    // Progress arrives on the worker and is posted to the UI thread. The total argument is ignored
    // because the range was set before the run started.
    hooks.onProgress = [this](qsizetype done, qsizetype) {
      QMetaObject::invokeMethod(this, [this, done] { c.progress->setValue(int(done)); }, Qt::QueuedConnection);
    };
    *outcome = formats::saveIconsNumbered(icons, folder, asBitmap ? formats::IconFileType::Bitmap : formats::IconFileType::Icon,
                                          hooks);
  });
}

}  // namespace vantorim::search

/*
 * Shows a frameless, always-on-top dialog in which a folder tree, listing directories only, drives
 * a file list that shows only files with the suggested name's extension, plus a name field.
 * Clicking a file copies its name into the field, and activating a folder in the list opens it.
 * runSavePictureDlg builds the dialog, runs it modally, and writes the chosen folder and name back
 * into the caller's strings, or clears both on cancel. The window paints its own red frame and
 * gradient and is moved by dragging anywhere on its background.
 */
#include "gui/fileinfo/SavePictureDlg.h"

#include "gui/common/LangText.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeView>

namespace vantorim::fileinfo {

namespace {
constexpr const char* kContext = "TFileInfos";
// Width in pixels of the painted red frame; the layout margins add a few pixels to it so that no
// control overlaps the frame.
constexpr int kFrame = 21;
}  // namespace

TSavePictureDlg::TSavePictureDlg(const QString& title, const QString& folder, const QString& name,
                                 app::TLanguage language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  auto t = [language](const char* s) { return common::langText(language, kContext, s); };
  setObjectName("SavePictureDlg");
  setMinimumSize(550, 430);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(kFrame + 4, kFrame + 2, kFrame + 4, kFrame + 4);
  auto* caption = new QLabel(title, this);
  QFont f = caption->font();
  f.setBold(true);
  f.setPointSize(12);
  caption->setFont(f);
  caption->setAlignment(Qt::AlignCenter);
  grid->addWidget(caption, 0, 0, 1, 2);

  m_folders = new QFileSystemModel(this);
  m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  // Starting the model at the file system root lets any folder passed to showFolder be found in
  // the tree.
  m_folders->setRootPath(QStringLiteral("/"));
  m_tree = new QTreeView(this);
  m_tree->setModel(m_folders);
  // Column 0 holds the names; the size, type and date columns are hidden so the tree shows folder
  // names only.
  for (int c = 1; c < m_folders->columnCount(); ++c) m_tree->hideColumn(c);
  m_tree->header()->hide();
  m_files = new QFileSystemModel(this);
  m_files->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  // A name such as "pic.jpg" gives the filter "*.jpg"; a name without a suffix leaves the list
  // unfiltered.
  const QString ext = QFileInfo(name).suffix();
  if (!ext.isEmpty()) m_files->setNameFilters({"*." + ext});
  // Files that do not match are hidden rather than greyed out; AllDirs keeps every folder listed
  // whatever the filter.
  m_files->setNameFilterDisables(false);
  m_list = new QListView(this);
  m_list->setModel(m_files);
  auto* views = new QHBoxLayout;
  views->addWidget(m_tree, 2);
  views->addWidget(m_list, 3);
  grid->addLayout(views, 1, 0, 1, 2);
  grid->setRowStretch(1, 1);

  grid->addWidget(new QLabel(QStringLiteral("Dateiname:"), this), 2, 0);
  m_name = new QLineEdit(name, this);
  m_name->setObjectName("PictureName");
  grid->addWidget(m_name, 3, 0);
  auto* save = new QPushButton(t("&Save"), this);
  auto* abort = new QPushButton(t("&Abort"), this);
  save->setDefault(true);
  grid->addWidget(save, 2, 1);
  grid->addWidget(abort, 3, 1);
  connect(save, &QPushButton::clicked, this, &QDialog::accept);
  connect(abort, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_tree, &QTreeView::clicked, this, [this](const QModelIndex& i) { showFolder(m_folders->filePath(i)); });
  connect(m_list, &QListView::activated, this, [this](const QModelIndex& i) {
    if (m_files->isDir(i)) showFolder(m_files->filePath(i));
  });
  // Only names with a suffix are copied, so clicking a plain folder name leaves the typed name
  // alone.
  connect(m_list, &QListView::clicked, this, [this](const QModelIndex& i) {
    if (!QFileInfo(m_files->fileName(i)).suffix().isEmpty()) m_name->setText(m_files->fileName(i));
  });
  showFolder(folder);
}

// m_folder is what directory() returns, so the folder shown last is the one handed back, and the
// tree selection is kept in step with it.
void TSavePictureDlg::showFolder(const QString& folder) {
  m_folder = folder;
  m_list->setRootIndex(m_files->setRootPath(folder));
  const QModelIndex at = m_folders->index(folder);
  m_tree->setCurrentIndex(at);
  m_tree->scrollTo(at);
}

// Adds a trailing slash if it is missing: "/home/pics" becomes "/home/pics/".
QString TSavePictureDlg::directory() const { return m_folder.endsWith('/') ? m_folder : m_folder + '/'; }
QString TSavePictureDlg::filename() const { return m_name->text(); }

// Draws kFrame nested one-pixel rectangles, each i pixels further in, with red falling from 255 at
// the edge to 135 innermost, then fills the inside with a grey-to-white vertical gradient.
void TSavePictureDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < kFrame; ++i) {
    p.setPen(QColor(255 - 6 * i, 0, 0));
    p.drawRect(rect().adjusted(i, i, -i - 1, -i - 1));
  }
  const QRect inner = rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
  QLinearGradient g(inner.topLeft(), inner.bottomLeft());
  g.setColorAt(0, QColor(0xC0, 0xC0, 0xC0));
  g.setColorAt(1, Qt::white);
  p.fillRect(inner, g);
}

// Stores the offset from the window's corner to the cursor, so the window keeps that offset while
// it is dragged.
void TSavePictureDlg::mousePressEvent(QMouseEvent* event) { m_dragFrom = event->globalPosition().toPoint() - pos(); }

void TSavePictureDlg::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - m_dragFrom);
}

// On cancel both in/out strings are cleared and false is returned, so a caller cannot reuse a
// stale folder or name.
bool runSavePictureDlg(QWidget* parent, const QString& title, QString& folder, QString& name,
                       app::TLanguage language) {
  TSavePictureDlg dlg(title, folder, name, language, parent);
  if (dlg.exec() != QDialog::Accepted) {
    folder.clear();
    name.clear();
    return false;
  }
  folder = dlg.directory();
  name = dlg.filename();
  return true;
}

}  // namespace vantorim::fileinfo

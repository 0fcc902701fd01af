#include "gui/explorer/ExplorerPane.h"
#include "gui/common/ElidedLabel.h"
#include "gui/explorer/ExplorerPaneSupport.h"
#include "gui/explorer/ExplorerDelegate.h"

#include "core/app/ExplorerRules.h"
#include "core/platform/Attributes.h"
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/SpecialFolders.h"
#include "core/platform/Volumes.h"
#include "gui/explorer/ThumbnailCache.h"
#include "gui/common/DialogService.h"
#include "gui/common/GuiHelpers.h"
#include "gui/common/LangText.h"
#include "gui/common/SystemErrorText.h"
#include "gui/common/WorkerRun.h"

#include <QAbstractFileIconProvider>
#include <QMimeDatabase>
#include <QMutex>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace vantorim::gui {

namespace {
using explorer::paneText;
using explorer::renameInPlace;
using explorer::withSlash;


}  // namespace

// ---------------------------------------------------------------- pane

ExplorerPane::ExplorerPane(const QString& suffix, QWidget* parent) : QWidget(parent), m_suffix(suffix) {
  setObjectName(QStringLiteral("PanelExplorer") + suffix);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  m_driveBar = new QToolBar(this);
  m_driveBar->setObjectName(QStringLiteral("VirtualDriveToolbar") + suffix);
  m_driveBar->setIconSize(QSize(16, 16));
  m_driveBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  layout->addWidget(m_driveBar);

  m_splitter = new QSplitter(Qt::Horizontal, this);
  m_splitter->setObjectName(QStringLiteral("SplitterExplorer") + suffix);
  m_splitter->setChildrenCollapsible(false);
  layout->addWidget(m_splitter, 1);

  m_treePanel = new QWidget(m_splitter);
  m_treePanel->setObjectName(suffix == QLatin1String("01") ? "PanelExplorerL02" : "PanelExplorerR02");
  m_treePanel->setMinimumWidth(160);
  auto* treeLayout = new QVBoxLayout(m_treePanel);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->setSpacing(2);
  m_tree = new QTreeView(m_treePanel);
  m_tree->setObjectName(QStringLiteral("VirtualExplorerTreeview") + suffix);
  m_treeModel = new FolderTreeModel(this);
  m_treeModel->renameFailed = [this](const QString& why) { reportRenameFailure(why); };
  // When the model drops rows (a re-read, a folder deleted elsewhere) the tree
  // moves its current item to a neighbour; that is no navigation of the user's.
  // Connected before the tree's own selection model so the flag is up first.
  connect(m_treeModel, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_treeRowsRemoving = true; });
  connect(m_treeModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_treeRowsRemoving = true; });
  m_tree->setModel(m_treeModel);
  connect(m_treeModel, &QAbstractItemModel::rowsRemoved, this, [this] { m_treeRowsRemoving = false; });
  connect(m_treeModel, &QAbstractItemModel::modelReset, this, [this] { m_treeRowsRemoving = false; });
  // The tree reads folders in the background, adds their rows later and sorts
  // them later still. Until the user takes the tree in hand, the shown folder is
  // brought into view again once such a burst is over.
  const auto follow = [this] {
    if (!m_treeFollow || m_treeScrollPending) return;
    m_treeScrollPending = true;
    QTimer::singleShot(0, this, [this] {
      m_treeScrollPending = false;
      if (m_treeFollow) showFolderInTree();
    });
  };
  connect(m_treeModel, &QAbstractItemModel::rowsInserted, this, [this, follow](const QModelIndex& parent) {
    if (m_folder.startsWith(withSlash(m_treeModel->filePath(parent)))) follow();
  });
  connect(m_treeModel, &QAbstractItemModel::layoutChanged, this, follow);
  m_tree->installEventFilter(this);
  m_tree->viewport()->installEventFilter(this);
  m_tree->viewport()->setAcceptDrops(true);  // drops handled in eventFilter
  m_tree->setHeaderHidden(true);
  m_tree->setUniformRowHeights(true);
  m_tree->setAnimated(false);
  m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
  m_tree->setDragDropMode(QAbstractItemView::DragDrop);
  m_tree->setDefaultDropAction(Qt::MoveAction);
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    showTreeContextMenu(m_tree->indexAt(pos), m_tree->viewport()->mapToGlobal(pos));
  });
  treeLayout->addWidget(m_tree, 1);
  m_combo = new TVSTComboBoxFilter(m_treePanel);
  m_combo->setObjectName(suffix == QLatin1String("01") ? "VSTComboBoxFilter1" : "VSTComboBoxFilter2");
  treeLayout->addWidget(m_combo);

  auto* listPanel = new QWidget(m_splitter);
  auto* listLayout = new QVBoxLayout(listPanel);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  m_thumbs = new ThumbnailCache(this);
  m_model = new ExplorerListModel(this, m_combo, m_thumbs);
  m_refreshTimer = new QTimer(this);
  m_refreshTimer->setSingleShot(true);
  m_refreshTimer->setInterval(0);
  connect(m_refreshTimer, &QTimer::timeout, this, &ExplorerPane::flushRefresh);
  m_model->renameFailed = [this](const QString& why) { reportRenameFailure(why); };
  connect(m_model, &ExplorerListModel::folderLoaded, this, &ExplorerPane::onFolderLoaded);
  connect(m_model, &ExplorerListModel::subfoldersChanged, this, [this](const QString& folder) {
    m_treeModel->refresh(folder.size() > 1 ? folder.chopped(1) : folder);
  });
  connect(m_model, &ExplorerListModel::folderGone, this, [this](const QString& folder) {
    // The shown folder was removed or moved away: its nearest parent that is left.
    QString up = folder.size() > 1 ? folder.chopped(1) : folder;
    const auto isFolder = [](const QString& p) {
      return platform::statPathFollowingLinks(p).kind == platform::EntryKind::Folder;
    };
    while (up.size() > 1 && !isFolder(up)) up = up.left(std::max<qsizetype>(1, up.lastIndexOf('/')));
    if (up.isEmpty() || !setRoot(up)) m_model->release();
    m_treeModel->refresh(up);
  });
  m_views = new QStackedWidget(listPanel);
  m_listView = new QListView(m_views);
  m_listView->setObjectName(QStringLiteral("VirtualExplorerListviewEx") + suffix);
  m_reportView = new QTreeView(m_views);
  m_reportView->setObjectName(QStringLiteral("VirtualExplorerListviewEx") + suffix + "Report");
  m_listView->setModel(m_model);
  m_reportView->setModel(m_model);
  m_selection = m_listView->selectionModel();
  m_reportView->setSelectionModel(m_selection);
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(m_listView), static_cast<QAbstractItemView*>(m_reportView)}) {
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    v->setDragEnabled(true);
    v->setAcceptDrops(true);
    v->setDropIndicatorShown(true);
    v->setDragDropMode(QAbstractItemView::DragDrop);
    v->setDefaultDropAction(Qt::MoveAction);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    v->installEventFilter(this);
    v->viewport()->installEventFilter(this);
    v->setMouseTracking(true);  // moves without a button feed the thumbnail pop-up
    v->viewport()->setAcceptDrops(true);  // drops handled in eventFilter
    connect(v, &QAbstractItemView::doubleClicked, this, &ExplorerPane::activate);
    connect(v, &QWidget::customContextMenuRequested, this,
            [this, v](const QPoint& pos) { showContextMenu(v->viewport()->mapToGlobal(pos)); });
  }
  m_listView->setUniformItemSizes(true);
  m_listView->setLayoutMode(QListView::Batched);
  m_listView->setBatchSize(500);
  m_listView->setWordWrap(true);
  m_reportView->setRootIsDecorated(false);
  m_reportView->setItemsExpandable(false);
  m_reportView->setUniformRowHeights(true);
  m_reportView->setSortingEnabled(true);
  m_reportView->sortByColumn(0, Qt::AscendingOrder);
  m_reportView->setAllColumnsShowFocus(true);
  m_reportView->header()->setSectionsMovable(true);
  m_reportView->header()->resizeSection(0, 260);
  m_reportView->header()->resizeSection(1, 90);
  m_reportView->header()->resizeSection(2, 110);
  // Wide enough for a date and time in the user's format.
  const QString sampleTime = QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
  m_reportView->header()->resizeSection(3, qMax(130, m_reportView->fontMetrics().horizontalAdvance(sampleTime) + 16));
  m_reportView->header()->resizeSection(4, 70);
  m_reportView->setStyleSheet(QStringLiteral("QTreeView::item { height: 17px; }"));
  m_views->addWidget(m_listView);
  m_views->addWidget(m_reportView);
  listLayout->addWidget(m_views, 1);

  m_statusBar = new QWidget(listPanel);
  m_statusBar->setObjectName(QStringLiteral("StatusBarExplorer") + suffix);
  auto* statusLayout = new QHBoxLayout(m_statusBar);
  statusLayout->setContentsMargins(2, 1, 2, 1);
  statusLayout->setSpacing(2);
  // The panels take the width of their texts; a narrow pane shortens them
  // with an ellipsis instead of drawing one over the other.
  for (QLabel*& l : m_status) {
    l = new common::ElidedLabel(m_statusBar);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumHeight(18);
    l->setMargin(1);
    statusLayout->addWidget(l);
  }
  statusLayout->addStretch(1);
  listLayout->addWidget(m_statusBar);
  m_splitter->addWidget(m_treePanel);
  m_splitter->addWidget(listPanel);
  m_splitter->setStretchFactor(1, 1);
  m_splitter->setSizes({160, 400});

  auto* bottom = new QWidget(this);
  bottom->setObjectName(suffix == QLatin1String("01") ? "PanelExplorerL04" : "PanelExplorerR04");
  bottom->setFixedHeight(26);
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->setSpacing(0);
  m_specialBar = new QToolBar(bottom);
  m_specialBar->setIconSize(QSize(16, 16));
  bottomLayout->addWidget(m_specialBar, 1);
  const QIcon viewIcons[5] = {
      common::themeIcon({"view-list-icons", "view-app-grid-symbolic"}),
      common::themeIcon({"view-list-compact", "view-grid-symbolic"}),
      common::themeIcon({"view-list-text", "view-list-symbolic"}),
      common::themeIcon({"view-list-details", "view-list-bullet-symbolic"}),
      common::themeIcon({"view-preview", "image-x-generic"})};
  const char* viewNames[5] = {"LargeIcon", "SmallIcon", "List", "Report", "Thumb"};
  for (int i = 0; i < 5; ++i) {
    auto* b = new QToolButton(bottom);
    b->setObjectName(QStringLiteral("TBExp") + suffix + viewNames[i]);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setAutoExclusive(true);
    b->setIcon(viewIcons[i]);
    b->setIconSize(QSize(16, 16));
    bottomLayout->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, i] { setViewStyle(static_cast<ViewStyle>(i)); });
    m_viewButtons[i] = b;
  }
  layout->addWidget(bottom);

  connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid() && !m_treeRowsRemoving) setRoot(m_treeModel->filePath(current));
          });
  connect(m_combo, &TVSTComboBoxFilter::filterChanged, this, [this] {
    m_model->refilter();
    updateStatusBar();
  });
  // The marks are read often (every preview refresh); they are kept until the
  // selection, the rows or their order change. Updates of sizes and dates
  // (dataChanged) leave names and kinds alone.
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(m_model, signal, this, [this] { m_markCache.reset(); });
  connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_markCache.reset(); });
  connect(m_selection, &QItemSelectionModel::selectionChanged, this, &ExplorerPane::onSelectionChanged);
  // A reset (a sort, the whole folder replacing its first part, a filter)
  // would drop the marks; they are taken before and set again after it.
  connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &ExplorerPane::keepMarksOverReset);
  connect(m_model, &QAbstractItemModel::modelReset, this, &ExplorerPane::restoreMarksAfterReset);
  // Rows arrive and leave in bursts (changes made elsewhere): the status bar
  // is brought up to date once after the burst, not once per row.
  connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { requestRefresh(false); });
  connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { requestRefresh(false); });
  connect(m_model, &QAbstractItemModel::modelReset, this, [this] { fitListColumn(); });

  buildDriveBar();
  buildSpecialBar();
  setViewStyle(ViewStyle::List);
  retranslate();
  setRoot(QDir::homePath());
}

ExplorerPane::~ExplorerPane() = default;

QString ExplorerPane::tr2(const char* source) const { return paneText(m_language, source); }

void ExplorerPane::buildDriveBar() {
  m_driveBar->clear();
  for (const platform::VolumeInfo& v : platform::listVolumes()) {
    QString caption = v.root == QLatin1String("/") ? QStringLiteral("/") : QFileInfo(v.root.chopped(1)).fileName();
    const char* icon = v.mediaType == platform::dtRemovable ? "drive-removable-media"
                       : v.mediaType == platform::dtCDROM   ? "drive-optical"
                       : v.mediaType == platform::dtRemote  ? "folder-remote"
                                                            : "drive-harddisk";
    QAction* a = m_driveBar->addAction(QIcon::fromTheme(QString::fromLatin1(icon)), caption);
    a->setToolTip(v.root + (v.label.isEmpty() ? QString() : QStringLiteral(" (") + v.label + ')'));
    const QString root = v.root;
    connect(a, &QAction::triggered, this, [this, root] { setRoot(root); });
  }
}

void ExplorerPane::buildSpecialBar() {
  m_specialBar->clear();
  struct Entry {
    platform::SpecialFolder folder;
    const char* icon;
    const char* name;
  } entries[] = {
      {platform::SpecialFolder::Home, "user-home", QT_TRANSLATE_NOOP("ExplorerPane", "Home")},
      {platform::SpecialFolder::Desktop, "user-desktop", QT_TRANSLATE_NOOP("ExplorerPane", "Desktop")},
      {platform::SpecialFolder::Documents, "folder-documents", QT_TRANSLATE_NOOP("ExplorerPane", "Documents")},
      {platform::SpecialFolder::Pictures, "folder-pictures", QT_TRANSLATE_NOOP("ExplorerPane", "Pictures")},
      {platform::SpecialFolder::Music, "folder-music", QT_TRANSLATE_NOOP("ExplorerPane", "Music")},
      {platform::SpecialFolder::Videos, "folder-videos", QT_TRANSLATE_NOOP("ExplorerPane", "Videos")},
      {platform::SpecialFolder::Downloads, "folder-download", QT_TRANSLATE_NOOP("ExplorerPane", "Downloads")},
      {platform::SpecialFolder::Trash, "user-trash", QT_TRANSLATE_NOOP("ExplorerPane", "Trash")},
  };
  for (const Entry& e : entries) {
    const platform::SpecialFolder f = e.folder;
    QAction* a = m_specialBar->addAction(QIcon::fromTheme(QString::fromLatin1(e.icon)), QString());
    a->setData(QString::fromLatin1(e.name));
    connect(a, &QAction::triggered, this, [this, f] { openSpecialFolder(f); });
  }
}

void ExplorerPane::openSpecialFolder(platform::SpecialFolder folder) {
  const QString path = platform::specialFolderPath(folder);
  if (path.isEmpty()) return;
  if (!QFileInfo(path).isDir()) {
    // Never made behind the user's back: many desktops have no such folder on purpose.
    const QString question = tr2("The folder \"%1\" does not exist. Create it?").arg(path);
    if (common::LangMessageDlg(question, common::mtConfirmation, {common::mbYes, common::mbNo}, m_language) !=
        common::mrYes)
      return;
    if (!QDir().mkpath(path)) {
      common::LangMessageDlg(tr2("The folder could not be created."), common::mtError, {common::mbOK}, m_language);
      return;
    }
  }
  setRoot(path);
}

void ExplorerPane::retranslate() {
  for (QAction* a : m_specialBar->actions()) {
    const QByteArray name = a->data().toString().toLatin1();
    a->setToolTip(tr2(name.constData()));
    a->setStatusTip(a->toolTip());
  }
  const char* viewHints[5] = {QT_TRANSLATE_NOOP("ExplorerPane", "Large icons"),
                              QT_TRANSLATE_NOOP("ExplorerPane", "Small icons"),
                              QT_TRANSLATE_NOOP("ExplorerPane", "List"),
                              QT_TRANSLATE_NOOP("ExplorerPane", "Details"),
                              QT_TRANSLATE_NOOP("ExplorerPane", "Thumbnails")};
  for (int i = 0; i < 5; ++i) {
    m_viewButtons[i]->setToolTip(tr2(viewHints[i]));
    m_viewButtons[i]->setStatusTip(m_viewButtons[i]->toolTip());
  }
  m_model->setHeaderTexts({tr2("Name"), tr2("Size"), tr2("Type"), tr2("Modified"), tr2("Attributes")});
  updateStatusBar();
}

void ExplorerPane::setLanguage(app::TLanguage language) {
  if (language == m_language) return;
  m_language = language;
  m_combo->setLanguage(language);
  retranslate();
}

void ExplorerPane::onFolderLoaded(const QString& folder) {
  if (folder != m_folder) return;
  fitListColumn();
  updateStatusBar();
  queueAllThumbnails();
  applyRestore();
}

void ExplorerPane::keepMarksOverReset() {
  if (m_kept || !m_selection->hasSelection()) return;
  KeptMarks kept;
  kept.byEntry = m_model->resetKeepsEntries();
  if (kept.byEntry) {
    for (const QItemSelectionRange& r : m_selection->selection())
      for (int row = r.top(); row <= r.bottom() && row < m_model->rows(); ++row) kept.entries.push_back(m_model->entryAt(row));
    const QModelIndex c = m_selection->currentIndex();
    if (c.isValid() && c.row() < m_model->rows()) kept.current = m_model->entryAt(c.row());
  } else {
    kept.paths = selectedPaths();
  }
  m_kept = std::move(kept);
}

void ExplorerPane::restoreMarksAfterReset() {
  if (!m_kept) return;
  const KeptMarks kept = std::move(*m_kept);
  m_kept.reset();
  if (!kept.byEntry) {
    markPaths(kept.paths);
    return;
  }
  std::vector<int> rows;
  rows.reserve(kept.entries.size());
  for (const std::uint32_t e : kept.entries)
    if (const int row = m_model->rowOfEntry(e); row >= 0) rows.push_back(row);
  m_selection->select(rowSelection(std::move(rows)), QItemSelectionModel::ClearAndSelect);
  if (kept.current >= 0)
    if (const int row = m_model->rowOfEntry(std::uint32_t(kept.current)); row >= 0)
      m_selection->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
  // The marked items come in a new order, which the panels take as the order to work in.
  requestRefresh(true);
}

void ExplorerPane::applyRestore() {
  if (!m_restore) return;
  const Restore r = std::move(*m_restore);
  m_restore.reset();
  markPaths(r.marks);
  currentView()->verticalScrollBar()->setValue(r.vscroll);
  currentView()->horizontalScrollBar()->setValue(r.hscroll);
}

void ExplorerPane::setShowHidden(bool on) {
  if (on == m_showHidden) return;
  m_showHidden = on;
  m_model->setShowHidden(on);
  m_treeModel->setShowHidden(on);
}

void ExplorerPane::setFoldersOnly(bool on) {
  if (on == m_foldersOnly) return;
  m_foldersOnly = on;
  m_model->setFoldersOnly(on);
}

QAbstractItemView* ExplorerPane::currentView() const {
  return m_style == ViewStyle::Report ? static_cast<QAbstractItemView*>(m_reportView) : m_listView;
}

void ExplorerPane::setViewStyle(ViewStyle style) {
  m_style = style;
  m_viewButtons[int(style)]->setChecked(true);
  m_model->setThumbnailMode(style == ViewStyle::Thumbs);
  if (style == ViewStyle::Report) {
    m_views->setCurrentWidget(m_reportView);
    return;
  }
  fitListColumn();
  m_views->setCurrentWidget(m_listView);
  m_listView->setItemDelegate(new QStyledItemDelegate(m_listView));
  m_listView->setGridSize(QSize());
  m_listView->setSpacing(0);
  switch (style) {
    case ViewStyle::LargeIcon:
      m_listView->setViewMode(QListView::IconMode);
      m_listView->setFlow(QListView::LeftToRight);  // a flow set before outlives the mode change
      m_listView->setIconSize(QSize(32, 32));
      m_listView->setItemDelegate(new LargeIconDelegate(m_listView));
      m_listView->setGridSize(LargeIconDelegate::cellSize(m_listView->fontMetrics(), 32) + QSize(4, 4));
      break;
    case ViewStyle::SmallIcon:
      m_listView->setViewMode(QListView::ListMode);
      m_listView->setFlow(QListView::LeftToRight);
      m_listView->setIconSize(QSize(16, 16));
      m_listView->setGridSize(QSize(180, 20));
      break;
    case ViewStyle::List:
      m_listView->setViewMode(QListView::ListMode);
      m_listView->setFlow(QListView::TopToBottom);
      m_listView->setIconSize(QSize(16, 16));
      m_listView->setGridSize(QSize(kListColumnWidth, kListRowHeight));
      break;
    case ViewStyle::Thumbs: {
      m_listView->setViewMode(QListView::IconMode);
      m_listView->setFlow(QListView::LeftToRight);
      m_listView->setIconSize(m_look.size);
      m_listView->setItemDelegate(new ThumbnailDelegate(m_listView, &m_look));
      const QSize cell = ThumbnailDelegate(nullptr, &m_look).sizeHint({}, {});
      m_listView->setGridSize(cell + QSize(m_look.spacingX, m_look.spacingY));
      queueAllThumbnails();
      break;
    }
    case ViewStyle::Report: break;
  }
  m_listView->setWrapping(true);
  m_listView->setResizeMode(QListView::Adjust);
  m_listView->setMovement(QListView::Static);
  // A static layout switches dragging and drops off; items still go to other folders.
  m_listView->setDragEnabled(true);
  m_listView->viewport()->setAcceptDrops(true);
}

void ExplorerPane::queueAllThumbnails() {
  if (m_style != ViewStyle::Thumbs || !m_look.loadAllAtOnce) return;
  for (int r = 0, n = m_model->rows(); r < n; ++r) m_model->index(r, 0).data(Qt::DecorationRole);
}

void ExplorerPane::applyThumbnailLook(const ThumbnailLook& look) {
  m_look = look;
  setDetailedHints(look.detailedHints);
  m_thumbs->setThumbnailSize(look.size);
  m_thumbs->setStorage(look.save, look.storageType);
  if (m_style == ViewStyle::Thumbs) setViewStyle(ViewStyle::Thumbs);  // redraw
}

// In the list style all names of a column share one width, as wide as the
// widest name (the view's own cell would cut "Die Band - Zweiter Song.mp3"),
// but never wider than the list itself. The width comes from a bounded sample
// of the names (the longest ones by their number of characters, a few hundred
// of them), so a folder of 100 000 names costs no more than one of 500.
void ExplorerPane::fitListColumn() {
  if (m_style != ViewStyle::List) return;
  constexpr int kSample = 256;
  const QFontMetrics fm = m_listView->fontMetrics();
  // icon, the gaps around it and the delegate's text margins
  const int decoration = m_listView->iconSize().width() + 3 * m_listView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
  const int n = m_model->rows();
  std::vector<std::pair<qsizetype, int>> longest;  // (characters, row)
  longest.reserve(std::size_t(std::min(n, kSample)) + 1);
  const auto shorter = [](const std::pair<qsizetype, int>& a, const std::pair<qsizetype, int>& b) { return a.first > b.first; };
  for (int r = 0; r < n; ++r) {
    const qsizetype length = m_model->nameLength(r);
    if (int(longest.size()) == kSample && length <= longest.front().first) continue;
    longest.emplace_back(length, r);
    std::push_heap(longest.begin(), longest.end(), shorter);
    if (int(longest.size()) > kSample) {
      std::pop_heap(longest.begin(), longest.end(), shorter);
      longest.pop_back();
    }
  }
  int widest = kListColumnWidth;
  for (const auto& [length, row] : longest)
    widest = std::max(widest, fm.horizontalAdvance(m_model->index(row, 0).data().toString()) + decoration);
  widest = std::min(widest, std::max(kListColumnWidth, m_listView->viewport()->width()));
  if (widest != m_listView->gridSize().width()) m_listView->setGridSize(QSize(widest, kListRowHeight));
}

bool ExplorerPane::setRoot(const QString& folder) {
  // By the path's bytes: a folder whose name is not UTF-8 is shown like any other.
  if (folder.isEmpty() || platform::statPathFollowingLinks(folder).kind != platform::EntryKind::Folder) return false;
  QString path = platform::canonicalPath(folder);
  if (path.isEmpty()) path = platform::absolutePath(folder);
  m_thumbs->clearQueue();
  m_kept.reset();
  m_selection->clearSelection();
  const QString before = m_folder;
  m_folder = withSlash(path);
  m_model->setFolder(m_folder);
  fitListColumn();
  if (!m_historyStep && !before.isEmpty() && before != m_folder) {
    m_backHistory.append(before);
    if (m_backHistory.size() > 100) m_backHistory.removeFirst();
    m_forwardHistory.clear();
  }
  m_treeFollow = true;
  showFolderInTree();
  m_restore.reset();
  m_marksChanged = false;  // told right here
  m_refreshTimer->stop();
  updateStatusBar();
  Q_EMIT folderChanged(m_folder);
  Q_EMIT changed(this);
  return true;
}

QString ExplorerPane::dropFolderAt(QObject* viewport, const QPoint& pos) const {
  if (viewport == m_tree->viewport()) {
    const QModelIndex i = m_tree->indexAt(pos);
    return i.isValid() ? m_treeModel->filePath(i) : QString();
  }
  const QAbstractItemView* view = viewport == m_reportView->viewport() ? static_cast<QAbstractItemView*>(m_reportView)
                                                                        : m_listView;
  const QModelIndex i = view->indexAt(pos);
  if (i.isValid() && m_model->isDir(i.row())) return m_model->filePath(i.row());
  return m_folder;
}

bool ExplorerPane::goBack() {
  // Folders removed since are skipped.
  while (!m_backHistory.isEmpty()) {
    const QString target = m_backHistory.takeLast();
    const QString from = m_folder;
    m_historyStep = true;
    const bool shown = setRoot(target);
    m_historyStep = false;
    if (shown) {
      m_forwardHistory.append(from);
      return true;
    }
  }
  return false;
}

bool ExplorerPane::goForward() {
  while (!m_forwardHistory.isEmpty()) {
    const QString target = m_forwardHistory.takeLast();
    const QString from = m_folder;
    m_historyStep = true;
    const bool shown = setRoot(target);
    m_historyStep = false;
    if (shown) {
      m_backHistory.append(from);
      return true;
    }
  }
  return false;
}

bool ExplorerPane::goUp() {
  if (m_folder == QLatin1String("/") || m_folder.isEmpty()) return false;
  const QString folder = m_folder.chopped(1);
  return setRoot(folder.left(std::max<qsizetype>(1, folder.lastIndexOf('/'))));
}

bool ExplorerPane::handleNavigationKey(QObject* watched, const QKeyEvent* key) {
  if (key->modifiers() == Qt::AltModifier) {
    if (key->key() == Qt::Key_Left) {
      goBack();
      return true;
    }
    if (key->key() == Qt::Key_Right) {
      goForward();
      return true;
    }
    if (key->key() == Qt::Key_Up) {
      goUp();
      return true;
    }
  }
  // Marking every folder of the tree is of no use and slow on a large tree.
  if (watched == m_tree && key->matches(QKeySequence::SelectAll)) return true;
  return false;
}

void ExplorerPane::showFolderInTree() {
  const QModelIndex t = m_treeModel->index(m_folder.size() > 1 ? m_folder.chopped(1) : m_folder);
  if (!t.isValid()) return;
  const QSignalBlocker block(m_tree->selectionModel());
  m_tree->setCurrentIndex(t);
  m_tree->scrollTo(t);
}

QString ExplorerPane::currentFolder() const { return m_folder; }
QString ExplorerPane::filterText() const { return m_combo->currentText(); }

QModelIndexList ExplorerPane::markedRows() const {
  // A row counts as marked when any of its cells is selected. The selection is
  // read as ranges: listing every selected cell of 100 000 rows took seconds.
  const QModelIndex root = m_listView->rootIndex();
  std::vector<int> rows;
  for (const QItemSelectionRange& r : m_selection->selection()) {
    if (r.parent() != root) continue;
    for (int row = r.top(); row <= r.bottom(); ++row) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  QModelIndexList out;
  out.reserve(qsizetype(rows.size()));
  for (int row : rows) out << m_model->index(row, 0, root);
  return out;
}

QItemSelection ExplorerPane::rowSelection(std::vector<int> rows) const {
  // Neighbouring rows become one range; one range per row made selecting all
  // rows of a large folder take minutes.
  const QModelIndex root = m_listView->rootIndex();
  const int lastColumn = m_model->columnCount(root) - 1;
  std::sort(rows.begin(), rows.end());
  QItemSelection sel;
  for (size_t i = 0; i < rows.size();) {
    size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1) ++j;
    sel.append(QItemSelectionRange(m_model->index(rows[i], 0, root), m_model->index(rows[j], lastColumn, root)));
    i = j + 1;
  }
  return sel;
}

std::vector<std::pair<int, int>> ExplorerPane::markedRanges() const {
  // A row counts as marked when any of its cells is selected; overlapping and
  // neighbouring ranges are joined.
  std::vector<std::pair<int, int>> ranges;
  for (const QItemSelectionRange& r : m_selection->selection())
    if (!r.parent().isValid()) ranges.emplace_back(r.top(), std::min(r.bottom(), m_model->rows() - 1));
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int, int>> joined;
  for (const auto& r : ranges) {
    if (r.first > r.second) continue;
    if (!joined.empty() && r.first <= joined.back().second + 1) joined.back().second = std::max(joined.back().second, r.second);
    else joined.push_back(r);
  }
  return joined;
}

QList<MarkedItem> ExplorerPane::markedItems() const {
  if (m_pausedMarks) return *m_pausedMarks;
  if (m_markCache && m_markCacheFolder == m_folder) return *m_markCache;
  QList<MarkedItem> items;
  // Marked rows are children of the shown folder: its path and the name's
  // bytes make the item's path, decoded once.
  QByteArray path = platform::nativePath(m_folder);
  const qsizetype base = path.size();
  for (const auto& [top, bottom] : markedRanges()) {
    items.reserve(items.size() + (bottom - top + 1));
    for (int row = top; row <= bottom; ++row) {
      path.truncate(base);
      path.append(m_model->nameBytes(row));
      const bool folder = m_model->isDir(row);
      QString item = platform::pathFromNative(path);
      items.append({item, folder ? app::countsAsFile(true, item.mid(m_folder.size())) : true});
    }
  }
  m_markCache = items;
  m_markCacheFolder = m_folder;
  return items;
}

QStringList ExplorerPane::selectedPaths() const {
  QStringList paths;
  for (const MarkedItem& m : markedItems()) paths << m.path;
  return paths;
}

QString ExplorerPane::firstSelectedPath() const {
  const QModelIndex root = m_listView->rootIndex();
  int first = -1;
  for (const QItemSelectionRange& r : m_selection->selection())
    if (r.parent() == root && (first < 0 || r.top() < first)) first = r.top();
  return first < 0 || first >= m_model->rows() ? QString() : m_model->filePath(first);
}

QString ExplorerPane::focusedPath() const {
  const QModelIndex c = m_selection->currentIndex();
  if (c.isValid() && m_selection->isSelected(c.siblingAtColumn(0)))
    return m_model->filePath(c.row());
  const QList<MarkedItem> items = markedItems();
  return items.isEmpty() ? QString() : items.first().path;
}

void ExplorerPane::beginUpdate() {
  // For a run that changes many files: neither follow the changes row by row
  // nor repaint; endUpdate() reads the folder once.
  if (m_updateDepth++ == 0) {
    // The marks, the scroll position and the marked items as the panels read
    // them are kept for the pause. The list lets go of its model: a model that
    // still holds the folder re-sorts and re-reads it while the run renames
    // its files, which held the window for seconds in the middle of a run.
    m_pausedMarks = markedItems();
    Restore restore;
    for (const MarkedItem& m : std::as_const(*m_pausedMarks)) restore.marks << m.path;
    restore.vscroll = currentView()->verticalScrollBar()->value();
    restore.hscroll = currentView()->horizontalScrollBar()->value();
    currentView()->setUpdatesEnabled(false);
    m_kept.reset();
    m_model->release();  // holds no folder until the pause ends
    m_restore = std::move(restore);
  }
}

void ExplorerPane::endUpdate() {
  if (m_updateDepth > 0 && --m_updateDepth == 0) {
    currentView()->setUpdatesEnabled(true);
    rebuild();  // with a fresh model, which watches the folder again
  }
}

void ExplorerPane::rebuild() {
  // The marks named while the list was paused (a run's new names), else the
  // ones it had; both are taken once the folder has been read again.
  Restore restore;
  if (m_restore) {
    restore = *m_restore;
  } else {
    restore.marks = selectedPaths();
    restore.vscroll = currentView()->verticalScrollBar()->value();
    restore.hscroll = currentView()->horizontalScrollBar()->value();
  }
  if (m_marksAfterPause) restore.marks = std::move(*m_marksAfterPause);
  m_marksAfterPause.reset();
  m_pausedMarks.reset();
  const QString folder = m_folder;
  m_kept.reset();
  if (!setRoot(folder)) m_model->release();
  m_restore = std::move(restore);
}

void ExplorerPane::setMarkedPaths(const QStringList& paths) {
  if (m_updateDepth > 0) {
    // Paused for a run: the model still holds the old names. These marks are
    // taken when the folder has been read again at the end of the pause.
    m_marksAfterPause = paths;
    return;
  }
  m_restore.reset();
  markPaths(paths);
}

void ExplorerPane::markPaths(const QStringList& paths) {
  if (!m_model->loaded() && !m_model->folder().isEmpty()) {
    // The folder is still being read: the marks are set once it is.
    Restore restore;
    restore.marks = paths;
    restore.vscroll = currentView()->verticalScrollBar()->value();
    restore.hscroll = currentView()->horizontalScrollBar()->value();
    m_restore = std::move(restore);
    return;
  }
  // Paths in the shown folder are found by one pass over its rows, comparing
  // the names' bytes.
  QSet<QByteArray> names;
  for (const QString& path : paths) {
    QString p = path;
    if (p.size() > 1 && p.endsWith('/')) p.chop(1);
    const qsizetype slash = p.lastIndexOf('/');
    if (slash >= 0 && QStringView(p).left(slash + 1) == m_folder) names.insert(platform::nativePath(p.mid(slash + 1)));
  }
  std::vector<int> rows;
  for (int r = 0, n = m_model->rows(); r < n && !names.isEmpty(); ++r)
    if (names.remove(m_model->nameBytes(r).toByteArray())) rows.push_back(r);
  m_selection->select(rowSelection(std::move(rows)), QItemSelectionModel::ClearAndSelect);
  flushRefresh();  // whoever set the marks sees the status bar and the panels follow at once
}

void ExplorerPane::markAll(bool foldersPage) {
  std::vector<int> rows;
  const int n = m_model->rows();
  rows.reserve(std::size_t(n));
  for (int r = 0; r < n; ++r) {
    // Only a folder's name matters (a folder named *.zip counts as a file).
    const bool folder = m_model->isDir(r);
    if (app::markAllSelects(folder, folder ? m_model->fileName(r) : QString(), foldersPage)) rows.push_back(r);
  }
  m_restore.reset();
  m_selection->select(rowSelection(std::move(rows)), QItemSelectionModel::ClearAndSelect);
  flushRefresh();
  focusList();
}

void ExplorerPane::focusList() { currentView()->setFocus(); }

int ExplorerPane::itemCount() const { return m_model->rows(); }

void ExplorerPane::updateStatusBar() {
  if (m_updateDepth > 0) return;  // paused for a run: shown again when it ends
  // Summed over the selection's ranges, a few numbers per row, never through indexes.
  qint64 size = 0, marked = 0;
  for (const auto& [top, bottom] : markedRanges()) {
    size += m_model->fileSizeSum(top, bottom);
    marked += bottom - top + 1;
  }
  QString count = tr2("Number: ") + QString::number(itemCount());
  if (m_model->loaded() && m_model->loadError() != 0)
    // An empty list is never passed off as an empty folder.
    count += QStringLiteral(" - ") + common::translateSystemReasons(
        tr2("The folder could not be read: %1").arg(platform::systemErrorText(m_model->loadError())), m_language);
  m_status[0]->setText(count);
  m_status[1]->setText(tr2("Marked: ") + QString::number(marked));
  m_status[2]->setText(app::FormatByteSize(size, QLocale()));
}

void ExplorerPane::onSelectionChanged() {
  // The marks can change many times in one go (rows of a re-read arriving or
  // leaving); the status bar and the panels that follow the marks are told
  // once, when the event loop comes round again.
  m_markCache.reset();
  requestRefresh(true);
}

void ExplorerPane::requestRefresh(bool marksChanged) {
  if (marksChanged) m_marksChanged = true;
  if (!m_refreshTimer->isActive()) m_refreshTimer->start();
}

void ExplorerPane::flushRefresh() {
  m_refreshTimer->stop();
  const bool marksChanged = std::exchange(m_marksChanged, false);
  updateStatusBar();
  if (marksChanged) Q_EMIT changed(this);
}

void ExplorerPane::activate(const QModelIndex& index) {
  if (!index.isValid() || index.row() >= m_model->rows()) return;
  const QString path = m_model->filePath(index.row());
  if (m_model->isDir(index.row()) && !app::countsAsFile(true, m_model->fileName(index.row()))) {
    setRoot(path);
    return;
  }
  QDesktopServices::openUrl(explorer::fileUrl(path));
}

void ExplorerPane::showContextMenu(const QPoint& globalPos) {
  QMenu menu(this);
  if (addProgramCommands) addProgramCommands(&menu, this);
  const bool any = !markedRows().isEmpty();
  QAction* cut = menu.addAction(QIcon::fromTheme("edit-cut"), tr2("Cu&t"), this, [this] { copyToClipboard(true); });
  QAction* copy = menu.addAction(QIcon::fromTheme("edit-copy"), tr2("&Copy"), this, [this] { copyToClipboard(false); });
  QAction* paste = menu.addAction(QIcon::fromTheme("edit-paste"), tr2("&Paste"), this, [this] { pasteFromClipboard(); });
  cut->setEnabled(any);
  copy->setEnabled(any);
  paste->setEnabled(QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasUrls());
  menu.addSeparator();
  menu.addAction(QIcon::fromTheme("user-trash"), tr2("&Delete"), this, [this] { deleteToTrash(); })->setEnabled(any);
  menu.addAction(tr2("Rena&me"), this, [this] { renameCurrent(); })->setEnabled(any);
  menu.addSeparator();
  menu.addAction(QIcon::fromTheme("document-properties"), tr2("P&roperties"), this, [this] { showProperties(); })
      ->setEnabled(any);
  menu.exec(globalPos);
}

void ExplorerPane::showTreeContextMenu(const QModelIndex& index, const QPoint& globalPos) {
  if (!index.isValid()) return;
  const QString folder = m_treeModel->filePath(index);
  QMenu menu(this);
  menu.addAction(QIcon::fromTheme("folder-new"), tr2("New &Folder"), this, [this, folder] { createFolderIn(folder); });
  menu.addSeparator();
  menu.addAction(QIcon::fromTheme("edit-cut"), tr2("Cu&t"), this,
                 [this, folder] { copyToClipboard({folder}, true); });
  menu.addAction(QIcon::fromTheme("edit-copy"), tr2("&Copy"), this,
                 [this, folder] { copyToClipboard({folder}, false); });
  menu.addSeparator();
  menu.addAction(QIcon::fromTheme("user-trash"), tr2("&Delete"), this, [this, folder] { trashPaths({folder}); });
  const QPersistentModelIndex item(index);  // the tree may change while the menu is open
  menu.addAction(tr2("Rena&me"), this, [this, item] {
    if (item.isValid()) m_tree->edit(item);
  });
  menu.addSeparator();
  menu.addAction(QIcon::fromTheme("document-properties"), tr2("P&roperties"), this,
                 [this, folder] { showItemProperties(folder, m_language); });
  menu.exec(globalPos);
}

bool ExplorerPane::eventFilter(QObject* watched, QEvent* event) {
  if (!m_listView || !m_reportView) return QWidget::eventFilter(watched, event);  // still being built
  // Drops are done here, by the modifier rules, never by the models on their own.
  const bool dropTarget = watched == m_listView->viewport() || watched == m_reportView->viewport() ||
                          watched == m_tree->viewport();
  if (dropTarget && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
    auto* drag = static_cast<QDropEvent*>(event);
    const bool ok = drag->mimeData()->hasUrls() &&
                    !dropFolderAt(watched, drag->position().toPoint()).isEmpty();
    if (ok) {
      drag->setDropAction(drag->modifiers() & Qt::ShiftModifier ? Qt::MoveAction : Qt::CopyAction);
      drag->accept();
    } else {
      drag->ignore();
    }
    return true;
  }
  if (dropTarget && event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    const QString folder = dropFolderAt(watched, drop->position().toPoint());
    // Reported as a copy: the source view must not remove rows on its own.
    if (dropInto(drop->mimeData(), folder, drop->modifiers())) {
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
    } else {
      drop->ignore();
    }
    return true;
  }
  if ((watched == m_listView->viewport() || watched == m_reportView->viewport()) &&
      event->type() == QEvent::MouseMove) {
    const QAbstractItemView* view = watched == m_reportView->viewport() ? static_cast<QAbstractItemView*>(m_reportView)
                                                                          : m_listView;
    const QModelIndex i = view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (!i.isValid()) {
      emit itemHovered(QString(), false);
    } else {
      emit itemHovered(m_model->isDir(i.row()) ? QString() : m_model->filePath(i.row()), true);
    }
  }
  if (watched == m_tree || watched == m_tree->viewport()) {
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::Wheel || t == QEvent::KeyPress) m_treeFollow = false;
    // A right click opens the folder's menu without going into the folder.
    if (watched == m_tree->viewport() && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
      return true;
    if (watched == m_tree && t == QEvent::KeyPress && handleNavigationKey(watched, static_cast<QKeyEvent*>(event)))
      return true;
    if (watched == m_tree && t == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
      const QModelIndex c = m_tree->currentIndex();
      if (c.isValid()) trashPaths({m_treeModel->filePath(c)});
      return true;
    }
    return false;
  }
  // A click anywhere in the list, also beside the items, hands the list over.
  if ((watched == m_listView->viewport() || watched == m_reportView->viewport()) &&
      event->type() == QEvent::MouseButtonRelease) {
    Q_EMIT clicked(this);
    return false;
  }
  if ((watched == m_listView || watched == m_reportView) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (handleNavigationKey(watched, key)) return true;
    if (key->key() == Qt::Key_Delete) {
      deleteToTrash();
      return true;
    }
    if (key->key() == Qt::Key_F2) {
      renameCurrent();
      return true;
    }
    if (key->key() == Qt::Key_Backspace) {
      goUp();
      return true;
    }
    if (key->matches(QKeySequence::Copy)) { copyToClipboard(false); return true; }
    if (key->matches(QKeySequence::Cut)) { copyToClipboard(true); return true; }
    if (key->matches(QKeySequence::Paste)) { pasteFromClipboard(); return true; }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      const QModelIndex c = m_selection->currentIndex();
      if (c.isValid()) activate(c);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vantorim::gui

/*
 * Builds the explorer pane's widgets once, in the constructor, and wires them to the tree and list
 * models. The constructor makes the drive bar and a splitter that holds the tree panel (tree plus
 * filter combo) and the list panel (list model, two views, status bar). It then adds the bottom
 * bar, connects the models, fills the two bars, picks the List style and opens the home folder.
 * The order matters: the list model needs the combo from the tree panel, and connectModels needs
 * both views' selection model and the tree's. The lambdas share pane state: m_treeRowsRemoving
 * guards tree navigation, m_treeFollow and m_treeScrollPending coalesce tree scrolling, and
 * m_markCache is dropped whenever the list's rows change.
 */
#include "gui/explorer/ExplorerPane.h"
#include "gui/common/ElidedLabel.h"
#include "gui/explorer/ExplorerPaneSupport.h"

#include "core/platform/DirectoryWalker.h"
#include "core/platform/SpecialFolders.h"
#include "core/platform/Volumes.h"
#include "gui/explorer/ThumbnailCache.h"
#include "gui/common/GuiHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

// The explorer pane's widgets, made once: drive bar, tree with its filter
// combo, the list's two views and status bar, the special-folder bar and the
// view buttons, and the connections between them and the models.

namespace vantorim::gui {

namespace {
using explorer::withSlash;
}  // namespace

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

  // The tree panel is built before the list panel because createListModel hands m_combo to the
  // ExplorerListModel, so the combo must already exist.
  buildTreePanel();
  QWidget* listPanel = buildListPanel();
  m_splitter->addWidget(m_treePanel);
  m_splitter->addWidget(listPanel);
  // Stretch factor 1 on the list panel gives it any extra width when the pane grows; the tree
  // keeps its size, starting at 160 of 160+400.
  m_splitter->setStretchFactor(1, 1);
  m_splitter->setSizes({160, 400});

  layout->addWidget(buildBottomBar());

  // This runs only after both panels exist: it uses the tree's selection model (made by setModel
  // in buildTreePanel), m_selection from buildViews, m_combo and m_model.
  connectModels();

  buildDriveBar();
  buildSpecialBar();
  setViewStyle(ViewStyle::List);
  retranslate();
  // Opening the first folder comes last, so the folder is read with every connection, bar and view
  // style already in place.
  setRoot(QDir::homePath());
}

ExplorerPane::~ExplorerPane() = default;

void ExplorerPane::buildTreePanel() {
  m_treePanel = new QWidget(m_splitter);
  // Only the suffix "01" gives the left-side name; any other suffix gives the right-side one.
  m_treePanel->setObjectName(m_suffix == QLatin1String("01") ? "PanelExplorerL02" : "PanelExplorerR02");
  m_treePanel->setMinimumWidth(160);
  auto* treeLayout = new QVBoxLayout(m_treePanel);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->setSpacing(2);
  m_tree = new QTreeView(m_treePanel);
  m_tree->setObjectName(QStringLiteral("VirtualExplorerTreeview") + m_suffix);
  m_treeModel = new FolderTreeModel(this);
  m_treeModel->renameFailed = [this](const QString& why) { reportRenameFailure(why); };
  // When the model drops rows (a re-read, a folder deleted elsewhere) the tree
  // moves its current item to a neighbour; that is no navigation of the user's.
  // Connected before the tree's own selection model so the flag is up first.
  connect(m_treeModel, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_treeRowsRemoving = true; });
  connect(m_treeModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_treeRowsRemoving = true; });
  m_tree->setModel(m_treeModel);
  // Qt calls slots in connection order, and setModel has already connected the tree's own
  // handlers. So the flag is cleared only after the tree has moved its current item, and that move
  // does not count as the user navigating.
  connect(m_treeModel, &QAbstractItemModel::rowsRemoved, this, [this] { m_treeRowsRemoving = false; });
  connect(m_treeModel, &QAbstractItemModel::modelReset, this, [this] { m_treeRowsRemoving = false; });
  // The tree reads folders in the background, adds their rows later and sorts
  // them later still. Until the user takes the tree in hand, the shown folder is
  // brought into view again once such a burst is over.
  const auto follow = [this] {
    // Coalesces a burst: once the user has taken over the tree, or a scroll is already queued,
    // further signals add nothing.
    if (!m_treeFollow || m_treeScrollPending) return;
    m_treeScrollPending = true;
    // A zero-delay shot runs after the signals already queued in this event-loop pass, so the tree
    // is scrolled once per burst.
    QTimer::singleShot(0, this, [this] {
      m_treeScrollPending = false;
      // Checked again, since the user may have taken the tree in hand while the shot was waiting.
      if (m_treeFollow) showFolderInTree();
    });
  };
  connect(m_treeModel, &QAbstractItemModel::rowsInserted, this, [this, follow](const QModelIndex& parent) {
    // Only insertions under an ancestor of the shown folder can move it. The trailing slash keeps
    // a sibling from matching: the parent "/home/a" becomes "/home/a/", which "/home/ab" does not
    // start with.
    if (m_folder.startsWith(withSlash(m_treeModel->filePath(parent)))) follow();
  });
  connect(m_treeModel, &QAbstractItemModel::layoutChanged, this, follow);
  m_tree->installEventFilter(this);
  m_tree->viewport()->installEventFilter(this);
  // The viewport is the widget that receives drag and drop events, so the event filter sits on it
  // as well as on the tree.
  m_tree->viewport()->setAcceptDrops(true);  // drops handled in eventFilter
  m_tree->setHeaderHidden(true);
  m_tree->setUniformRowHeights(true);
  m_tree->setAnimated(false);
  m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Folders in the tree are renamed only by the edit key, never by clicking.
  m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
  m_tree->setDragDropMode(QAbstractItemView::DragDrop);
  m_tree->setDefaultDropAction(Qt::MoveAction);
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    showTreeContextMenu(m_tree->indexAt(pos), m_tree->viewport()->mapToGlobal(pos));
  });
  treeLayout->addWidget(m_tree, 1);
  m_combo = new TVSTComboBoxFilter(m_treePanel);
  m_combo->setObjectName(m_suffix == QLatin1String("01") ? "VSTComboBoxFilter1" : "VSTComboBoxFilter2");
  treeLayout->addWidget(m_combo);
}

QWidget* ExplorerPane::buildListPanel() {
  auto* listPanel = new QWidget(m_splitter);
  auto* listLayout = new QVBoxLayout(listPanel);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  createListModel();
  buildViews(listPanel);
  listLayout->addWidget(m_views, 1);

  buildStatusBar(listPanel);
  listLayout->addWidget(m_statusBar);
  return listPanel;
}

void ExplorerPane::createListModel() {
  m_thumbs = new ThumbnailCache(this);
  // The model reads the filter state from the combo and takes its thumbnails from the cache made
  // just before it.
  m_model = new ExplorerListModel(this, m_combo, m_thumbs);
  m_refreshTimer = new QTimer(this);
  // A single-shot timer with zero interval: starting it again while it is pending does not queue a
  // second run, so flushRefresh runs once when the event loop comes round.
  m_refreshTimer->setSingleShot(true);
  m_refreshTimer->setInterval(0);
  connect(m_refreshTimer, &QTimer::timeout, this, &ExplorerPane::flushRefresh);
  m_model->renameFailed = [this](const QString& why) { reportRenameFailure(why); };
  connect(m_model, &ExplorerListModel::folderLoaded, this, &ExplorerPane::onFolderLoaded);
  connect(m_model, &ExplorerListModel::subfoldersChanged, this, [this](const QString& folder) {
    // Folder paths here end with a slash, which is chopped for the tree; "/" is kept as is. For
    // example, "/home/a/" is refreshed as "/home/a".
    m_treeModel->refresh(folder.size() > 1 ? folder.chopped(1) : folder);
  });
  connect(m_model, &ExplorerListModel::folderGone, this, [this](const QString& folder) {
    // The shown folder was removed or moved away: its nearest parent that is left.
    QString up = folder.size() > 1 ? folder.chopped(1) : folder;
    const auto isFolder = [](const QString& p) {
      return platform::statPathFollowingLinks(p).kind == platform::EntryKind::Folder;
    };
    while (up.size() > 1 && !isFolder(up)) up = up.left(std::max<qsizetype>(1, up.lastIndexOf('/')));
    // If no parent can be shown, the model lets go of the folder that vanished, so the list no
    // longer points at it.
    if (up.isEmpty() || !setRoot(up)) m_model->release();
    // The tree is refreshed at the surviving parent so it drops the removed branch.
    m_treeModel->refresh(up);
  });
}

void ExplorerPane::buildViews(QWidget* listPanel) {
  m_views = new QStackedWidget(listPanel);
  m_listView = new QListView(m_views);
  m_listView->setObjectName(QStringLiteral("VirtualExplorerListviewEx") + m_suffix);
  m_reportView = new QTreeView(m_views);
  m_reportView->setObjectName(QStringLiteral("VirtualExplorerListviewEx") + m_suffix + "Report");
  m_listView->setModel(m_model);
  m_reportView->setModel(m_model);
  m_selection = m_listView->selectionModel();
  // Both views share one selection model, so the marks stay the same when the view style switches
  // between the list and the report; m_selection is the one the pane reads and watches.
  m_reportView->setSelectionModel(m_selection);
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(m_listView), static_cast<QAbstractItemView*>(m_reportView)}) {
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    // SelectedClicked starts renaming on a click into an item that is already marked; a plain
    // click only marks it.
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
  // Uniform sizes and batched layout, 500 items per pass, keep very large folders responsive while
  // the list is laid out.
  m_listView->setLayoutMode(QListView::Batched);
  m_listView->setBatchSize(500);
  m_listView->setWordWrap(true);
  m_reportView->setRootIsDecorated(false);
  m_reportView->setItemsExpandable(false);
  m_reportView->setUniformRowHeights(true);
  m_reportView->setSortingEnabled(true);
  // With sorting enabled, header clicks call the model's sort; the view starts ascending by name
  // (column 0).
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
  // The style sheet fixes the report's rows at 17 pixels, whatever the style or font would give.
  m_reportView->setStyleSheet(QStringLiteral("QTreeView::item { height: 17px; }"));
  m_views->addWidget(m_listView);
  m_views->addWidget(m_reportView);
}

void ExplorerPane::buildStatusBar(QWidget* listPanel) {
  m_statusBar = new QWidget(listPanel);
  m_statusBar->setObjectName(QStringLiteral("StatusBarExplorer") + m_suffix);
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
  // The stretch after the three panels keeps them at the width of their texts and leaves the rest
  // of the bar empty on the right.
  statusLayout->addStretch(1);
}

QWidget* ExplorerPane::buildBottomBar() {
  auto* bottom = new QWidget(this);
  bottom->setObjectName(m_suffix == QLatin1String("01") ? "PanelExplorerL04" : "PanelExplorerR04");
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
  // Both arrays follow the order of ViewStyle (LargeIcon, SmallIcon, List, Report, Thumbs), since
  // a button's index is cast straight to the style.
  const char* viewNames[5] = {"LargeIcon", "SmallIcon", "List", "Report", "Thumb"};
  for (int i = 0; i < 5; ++i) {
    auto* b = new QToolButton(bottom);
    // With the suffix "01", the third button is named "TBExp01List".
    b->setObjectName(QStringLiteral("TBExp") + m_suffix + viewNames[i]);
    b->setCheckable(true);
    b->setAutoRaise(true);
    // Auto-exclusive buttons share one parent, so checking one unchecks the others and exactly one
    // style stays checked.
    b->setAutoExclusive(true);
    b->setIcon(viewIcons[i]);
    b->setIconSize(QSize(16, 16));
    bottomLayout->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, i] { setViewStyle(static_cast<ViewStyle>(i)); });
    m_viewButtons[i] = b;
  }
  return bottom;
}

void ExplorerPane::connectModels() {
  connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // A current item moved by the model while rows are removed or reset is ignored; only a
            // real change of the current item opens that folder.
            if (current.isValid() && !m_treeRowsRemoving) setRoot(m_treeModel->filePath(current));
          });
  connect(m_combo, &TVSTComboBoxFilter::filterChanged, this, [this] {
    // The filter combo's choice reaches the list by a re-filter of the loaded entries; the status
    // bar counts change with it.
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
  // A reset can bring wholly new names, so the list style's column width is fitted again.
  connect(m_model, &QAbstractItemModel::modelReset, this, [this] { fitListColumn(); });
}

void ExplorerPane::buildDriveBar() {
  // Clearing first lets the bar be rebuilt when volumes change, without keeping actions for old
  // ones.
  m_driveBar->clear();
  for (const platform::VolumeInfo& v : platform::listVolumes()) {
    // Volume roots end with a slash: "/" shows as itself, while "/media/usb/" is chopped to
    // "/media/usb" and shows as "usb".
    QString caption = v.root == QLatin1String("/") ? QStringLiteral("/") : QFileInfo(v.root.chopped(1)).fileName();
    const char* icon = v.mediaType == platform::dtRemovable ? "drive-removable-media"
                       : v.mediaType == platform::dtCDROM   ? "drive-optical"
                       : v.mediaType == platform::dtRemote  ? "folder-remote"
                                                            : "drive-harddisk";
    QAction* a = m_driveBar->addAction(QIcon::fromTheme(QString::fromLatin1(icon)), caption);
    // The tooltip is the root, followed by the volume label in parentheses when it has one.
    a->setToolTip(v.root + (v.label.isEmpty() ? QString() : QStringLiteral(" (") + v.label + ')'));
    // The root is copied to a local so the lambda captures its own value, not the loop variable.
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
    // QT_TRANSLATE_NOOP only marks the names for extraction. The action gets no text here: its
    // untranslated name goes into its data, keyed by the "ExplorerPane" context.
    QAction* a = m_specialBar->addAction(QIcon::fromTheme(QString::fromLatin1(e.icon)), QString());
    a->setData(QString::fromLatin1(e.name));
    connect(a, &QAction::triggered, this, [this, f] { openSpecialFolder(f); });
  }
}

}  // namespace vantorim::gui

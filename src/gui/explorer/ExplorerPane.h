#pragma once
// One explorer pane: drive bar, folder tree with the filter combo under it, the
// file list in five view styles, its status bar, the special-folder bar and the
// view buttons. The list is fed by ExplorerListModel, which reads and sorts
// folders on a helper thread, so large folders fill in without blocking the
// window; the tree by FolderTreeModel.

#include "core/app/NameFilter.h"
#include "core/app/Settings.h"
#include "core/fileinfo/ThumbnailSettings.h"
#include "core/fileops/ExplorerChanges.h"
#include "core/platform/SpecialFolders.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/explorer/ExplorerListModel.h"
#include "gui/explorer/FolderTreeModel.h"

#include <QComboBox>
#include <QDir>
#include <QItemSelection>
#include <QSet>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QListView;
class QMenu;
class QMimeData;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTimer;
class QToolButton;
class QTreeView;
class QAbstractItemView;
class QItemSelectionModel;
class QKeyEvent;

namespace vantorim::gui {

class ThumbnailCache;

// Clipboard and drag data for files: text/uri-list plus the GNOME and KDE cut marks.
QMimeData* makeFileMimeData(const QStringList& paths, bool cut);
// Name, folder, size, date and attributes of one item in a message box.
void showItemProperties(const QString& path, app::TLanguage language);

// Writes a shortcut (a symbolic link) to `target` into `folder`, named by
// MakeShortcutName with the prefixes of `language`; never replaces an entry.
enum class ShortcutResult { Written, NamesTaken, Failed };
ShortcutResult writeShortcut(const QString& folder, const QString& target, app::TLanguage language);

// The file-type filter combo under each tree (`TVSTComboBoxFilter`).
class TVSTComboBoxFilter : public QComboBox {
  Q_OBJECT
public:
  explicit TVSTComboBoxFilter(QWidget* parent = nullptr);
  const app::FilterComboState& state() const { return m_state; }
  // Kept for the panels' sake; has no effect on the texts.
  void setLanguage(app::TLanguage language) { m_language = language; }
  app::TLanguage language() const { return m_language; }
  // Sets the text the way the main window does; call applyFilter() afterwards.
  void setFilterText(const QString& text);
  // Acts as picking the current text from the drop-down.
  void applyFilter();

Q_SIGNALS:
  // The linked list has to re-read its folder.
  void filterChanged();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void confirm();
  void refillItems();
  app::FilterComboState m_state;
  app::TLanguage m_language = app::lgGerman;
};

// View styles of the list, in the order of the view buttons.
enum class ViewStyle { LargeIcon, SmallIcon, List, Report, Thumbs };

// How thumbnails are drawn; taken from the settings.
struct ThumbnailLook {
  QSize size{120, 120};
  int spacingX = 2, spacingY = 20;
  int borderType = 4;  // 0 bumped .. 7 sunken, 5 none
  int borderWidth = 2;
  bool borderJustForPictures = false;
  bool hideCaptions = false;
  bool details = false;
  int highlight = 0;  // 0 none, 1 one colour, 2 per extension
  bool smallIcon = true;       // file-type icon in the corner of a picture
  bool extraLargeIcons = false;  // icons of files without a picture drawn large
  bool loadAllAtOnce = true;   // every picture of the folder queued when it is shown
  bool detailedHints = true;
  bool save = false;
  int storageType = 0;
  static ThumbnailLook fromSettings(const fileinfo::ThumbnailSettings& s);
};

class ExplorerPane : public QWidget, public ExplorerInterface {
  Q_OBJECT
public:
  ExplorerPane(const QString& suffix, QWidget* parent = nullptr);
  ~ExplorerPane() override;

  // ExplorerInterface
  QList<MarkedItem> markedItems() const override;
  QString focusedPath() const override;
  QString currentFolder() const override;
  QString filterText() const override;
  void beginUpdate() override;
  void endUpdate() override;
  void rebuild() override;
  bool setRoot(const QString& folder) override;
  void setMarkedPaths(const QStringList& paths) override;

  TVSTComboBoxFilter* filterCombo() const { return m_combo; }
  QWidget* treePanel() const { return m_treePanel; }
  QTreeView* tree() const { return m_tree; }
  QAbstractItemView* currentView() const;
  ExplorerListModel* listModel() const { return m_model; }
  FolderTreeModel* treeModel() const { return m_treeModel; }
  QLabel* statusPanel(int i) const { return m_status[i]; }

  void setLanguage(app::TLanguage language);
  void setShowHidden(bool on);
  void setFoldersOnly(bool on);
  bool foldersOnly() const { return m_foldersOnly; }
  void setViewStyle(ViewStyle style);
  // The list style's column width: the default, widened to the widest name.
  static constexpr int kListColumnWidth = 200, kListRowHeight = 18;
  ViewStyle viewStyle() const { return m_style; }
  void applyThumbnailLook(const ThumbnailLook& look);
  void setDetailedHints(bool on) { m_model->setDetailedHints(on); }
  bool detailedHints() const { return m_model->detailedHints(); }
  // The path of the first marked item in display order; empty when nothing is marked.
  QString firstSelectedPath() const;

  // The folders shown before and after the current one, as a browser keeps them.
  bool goBack();
  bool goForward();
  bool goUp();
  const QStringList& backHistory() const { return m_backHistory; }
  const QStringList& forwardHistory() const { return m_forwardHistory; }
  // Alt+Left / Alt+Right / Alt+Up, Ctrl+A kept from the tree; true when the key was taken.
  bool handleNavigationKey(QObject* watched, const QKeyEvent* key);

  // Marks every top-level item that mark all selects, unmarks the others.
  void markAll(bool foldersPage);
  void focusList();
  int itemCount() const;
  void updateStatusBar();

  // The main window adds its commands to the context menu; true when it added any.
  std::function<void(QMenu* menu, ExplorerPane* pane)> addProgramCommands;

  // Clipboard and trash commands of the context menu.
  void copyToClipboard(bool cut);  // the marked items
  void copyToClipboard(const QStringList& paths, bool cut);
  void pasteFromClipboard();
  // Files dropped onto `folder`: Ctrl copies, Shift moves, no key asks. Never
  // replaces an entry; failures are reported. False when nothing was done.
  bool dropInto(const QMimeData* data, const QString& folder, Qt::KeyboardModifiers modifiers);
  void deleteToTrash();
  void renameCurrent();
  void showProperties();
  // Asks for a name and creates the folder; tells the user when that fails.
  void createFolderIn(const QString& folder);
  // True for a usable name of a new item; otherwise tells the user why not.
  bool checkNewName(const QString& name) const;

Q_SIGNALS:
  // Selection or folder changed (`OnChange`).
  void changed(ExplorerPane* pane);
  // The user clicked into the list (`OnClick`).
  void clicked(ExplorerPane* pane);
  void folderChanged(const QString& folder);
  void hintChanged(const QString& hint);
  // The mouse moved over the list: `onItem` false over empty space; `file` the
  // file under the mouse, empty over a folder.
  void itemHovered(const QString& file, bool onItem);

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Makes the shown folder the tree's current item and scrolls it into view.
  void showFolderInTree();
  // The list style's column width from a bounded sample of the names.
  void fitListColumn();
  // Parts of the pane, made once by the constructor in this order.
  void buildTreePanel();
  QWidget* buildListPanel();
  // The list's model with its thumbnails and the refresh timer.
  void createListModel();
  // The list and report views over the model, in a stack.
  void buildViews(QWidget* listPanel);
  void buildStatusBar(QWidget* listPanel);
  // The special-folder bar and the view buttons under the pane.
  QWidget* buildBottomBar();
  // The tree, the filter and the list model to the pane's marks and status bar.
  void connectModels();
  void buildDriveBar();
  void buildSpecialBar();
  // Shows a folder of the special-folder bar; a missing one is made only when the user agrees.
  void openSpecialFolder(platform::SpecialFolder folder);
  void activate(const QModelIndex& index);
  void showContextMenu(const QPoint& globalPos);
  void showTreeContextMenu(const QModelIndex& index, const QPoint& globalPos);
  // Copies or moves the items into `folder`, never replacing one; failures are reported.
  void transferInto(const QStringList& sources, const QString& folder, bool move);
  // The answers to the names taken in `folder`, asked once per run; none when cancelled.
  std::optional<fileops::ConflictAnswers> askConflicts(const QStringList& sources, const QString& folder,
                                                      bool move) const;
  // The folder a drop at `pos` of `viewport` goes into; empty when none.
  QString dropFolderAt(QObject* viewport, const QPoint& pos) const;
  // Moves the items to the trash after asking; failures are reported.
  void trashPaths(const QStringList& paths);
  // Runs an explorer change on a worker thread with a progress dialog (after
  // 400 ms) and its cancel button; says how far a cancelled run got.
  fileops::ExplorerRunResult runWithProgress(const char* label,
                                             const std::function<fileops::ExplorerRunResult(const common::RunHooks&)>& work);
  void reportRenameFailure(const QString& why) const;
  // The whole folder is listed: marks to restore, thumbnails, status bar.
  void onFolderLoaded(const QString& folder);
  // Marks kept over a reset of the list (a sort, the whole folder replacing its first part).
  void keepMarksOverReset();
  void restoreMarksAfterReset();
  // With "load all at once" every picture of the shown folder is queued for its thumbnail.
  void queueAllThumbnails();
  void onSelectionChanged();
  // The status bar (and, with `marksChanged`, the `changed` signal) once the
  // event loop comes round again; several requests meanwhile are one.
  void requestRefresh(bool marksChanged);
  // Does a requested refresh now.
  void flushRefresh();
  // Marks exactly `paths` in the list as it is now.
  void markPaths(const QStringList& paths);
  // Marks and scroll position kept over a re-read, taken once the folder is read.
  void applyRestore();
  QStringList selectedPaths() const;
  // The marked rows as sorted ranges (first, last) of the shown folder, joined.
  std::vector<std::pair<int, int>> markedRanges() const;
  // Column-0 indexes of the marked rows, in display order.
  QModelIndexList markedRows() const;
  // A selection of whole rows of the shown folder, neighbours joined into ranges.
  QItemSelection rowSelection(std::vector<int> rows) const;
  QString tr2(const char* source) const;
  void retranslate();

  QString m_suffix;
  app::TLanguage m_language = app::lgGerman;
  QToolBar* m_driveBar = nullptr;
  QWidget* m_treePanel = nullptr;
  QTreeView* m_tree = nullptr;
  FolderTreeModel* m_treeModel = nullptr;
  TVSTComboBoxFilter* m_combo = nullptr;
  QSplitter* m_splitter = nullptr;
  QStackedWidget* m_views = nullptr;
  QListView* m_listView = nullptr;
  QTreeView* m_reportView = nullptr;
  ExplorerListModel* m_model = nullptr;
  QItemSelectionModel* m_selection = nullptr;
  ThumbnailCache* m_thumbs = nullptr;
  QWidget* m_statusBar = nullptr;
  QLabel* m_status[3] = {};
  QToolBar* m_specialBar = nullptr;
  QToolButton* m_viewButtons[5] = {};
  ViewStyle m_style = ViewStyle::List;
  ThumbnailLook m_look;
  QString m_folder;
  bool m_treeRowsRemoving = false;
  bool m_treeScrollPending = false;
  bool m_treeFollow = true;  // the tree keeps the shown folder in view
  bool m_showHidden = false;
  bool m_foldersOnly = false;
  bool m_fileRunBusy = false;  // a copy, move or trash run is under way
  struct Restore {
    QStringList marks;
    int vscroll = 0, hscroll = 0;
  };
  std::optional<Restore> m_restore;              // waits for the re-read folder
  struct KeptMarks {
    bool byEntry = false;                // a reorder: the same entries
    std::vector<std::uint32_t> entries;  // marked entries (byEntry)
    QStringList paths;                   // marked paths (else)
    qint64 current = -1;                 // the current item's entry (byEntry)
  };
  std::optional<KeptMarks> m_kept;
  std::optional<QStringList> m_marksAfterPause;  // named while paused
  std::optional<QList<MarkedItem>> m_pausedMarks;  // the marks as they were when the pause began
  QTimer* m_refreshTimer = nullptr;
  bool m_marksChanged = false;
  std::array<int, 256> m_letterWidths{};  // advance of each Latin-1 letter in the list's font; -1 not measured
  qreal m_letterDpi = -1;
  QString m_letterFont;
  mutable std::optional<QList<MarkedItem>> m_markCache;
  mutable QString m_markCacheFolder;
  int m_updateDepth = 0;
  QStringList m_backHistory, m_forwardHistory;
  bool m_historyStep = false;  // back or forward under way: the history is not extended
};

}  // namespace vantorim::gui

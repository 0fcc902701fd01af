/*
 * Keeps a core folder tree (m_tree) and mirrors it in a QTreeWidget, where m_nodeOf maps each view
 * item to its node and m_open remembers expanded nodes so a rebuilt view reopens them. Commands
 * change m_tree first, then either rebuild the whole view with showTree or patch one branch with
 * newItem and placeItem. Reading from disk and creating folders run through a WorkerRun with a
 * cancel flag. While either runs, m_busy is set and the tree-changing commands return at once.
 * Trees are saved to and loaded from ".ord" files in the working directory.
 */
#include "gui/folders/FolderStructurePanel.h"

#include "core/common/ErrorText.h"
#include "core/folders/FolderStructure.h"
#include "core/platform/NativePath.h"
#include "core/platform/PathText.h"
#include "gui/common/DialogService.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/common/GuiHelpers.h"
#include "gui/common/WorkerRun.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace vantorim::folders_gui {

namespace pl = common::panel_layout;
using formats::FolderNode;

namespace {
const char* kContext = "TFolderStructure";
// LoadStructureFile chops exactly four characters when a file name ends in this extension, so its
// length must stay four.
const char* kTreeFileExtension = ".ord";

// The theme's folder, or the style's where the desktop has no icon theme.
QIcon folderIcon(const QWidget* w) {
  const QIcon themed = common::themeIcon({"folder"});
  return themed.isNull() ? w->style()->standardIcon(QStyle::SP_DirIcon) : themed;
}
}  // namespace

TFolderStructure::TFolderStructure(QWidget* parent)
    : QWidget(parent), m_kit(m_captions, kContext, [this] { return language(); }) {
  setObjectName(QStringLiteral("FolderStructure01"));
  build();
  // Runs every caption registered by build, so all texts match the current language from the
  // start.
  applyLanguage();
}

TFolderStructure::~TFolderStructure() = default;

void TFolderStructure::build() {
  setMinimumSize(776, 177);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  outer->setSpacing(pl::kSpacing * 2);

  c.tree = new QTreeWidget(this);
  c.tree->setObjectName(QStringLiteral("TreeView"));
  c.tree->setHeaderHidden(true);
  c.tree->setColumnCount(1);
  // A right click shows the QActions added to the tree in the command loop below.
  c.tree->setContextMenuPolicy(Qt::ActionsContextMenu);
  c.tree->setMinimumWidth(200);
  // The tree gets a stretch of 3 against 2 for the file column.
  outer->addWidget(c.tree, 3);

  // The six tree commands: a column of buttons and the same commands as the tree's menu.
  auto* commands = new QVBoxLayout;
  commands->setSpacing(pl::kSpacing);
  struct Command {
    QPushButton** button;
    const char* caption;
    const char* hint;
    void (TFolderStructure::*run)();
  };
  // Each caption is both the button text and the key for translation; a null hint leaves the
  // button without a tooltip.
  const Command table[] = {
      {&c.readTree, "Load Tree", nullptr, &TFolderStructure::ReadFolderTree},
      {&c.add, "Insert", "Insert a directory", &TFolderStructure::AddFolderNode},
      {&c.remove, "Delete", "Delete the marked directory and its subdirectories.", &TFolderStructure::RemoveFolderNode},
      {&c.rename, "Rename", "Rename the marked directory", &TFolderStructure::RenameFolderNode},
      {&c.deselect, "Unselect", "Unselect marked directory so that it is possible to place a new directory into root.",
       &TFolderStructure::DeselectFolderNode},
      {&c.clearAll, "Clear All", "Clear the directory structure.", &TFolderStructure::ClearFolderTree},
  };
  for (const Command& cmd : table) {
    auto* b = new QPushButton(this);
    m_kit.caption(b, cmd.caption);
    if (cmd.hint) m_kit.hint(b, cmd.hint);
    // The member-function pointer is captured by value, so each button calls its own command after
    // the loop's cmd is gone.
    connect(b, &QPushButton::clicked, this, [this, run = cmd.run] { (this->*run)(); });
    commands->addWidget(b);
    *cmd.button = b;
    auto* action = new QAction(c.tree);
    const char* caption = cmd.caption;
    // The action's text is registered in m_captions, so applyLanguage retranslates it like the
    // buttons.
    m_captions.add([this, action, caption] { action->setText(m_kit.text(caption)); });
    connect(action, &QAction::triggered, this, [this, run = cmd.run] { (this->*run)(); });
    c.tree->addAction(action);
    // c.menu holds the actions in the order of the table.
    c.menu << action;
  }
  commands->addStretch(1);
  outer->addLayout(commands);

  auto* files = new QVBoxLayout;
  files->setSpacing(pl::kSpacing);
  files->addWidget(m_kit.label(this, "Filename"));
  c.fileName = m_kit.edit(this);
  files->addWidget(c.fileName);
  c.save = m_kit.button(this, "Save", "Save directory structure");
  files->addWidget(c.save);
  files->addSpacing(pl::kSpacing * 2);
  files->addWidget(m_kit.label(this, "Filename"));
  c.fileList = new QComboBox(this);
  c.fileList->setEditable(true);
  // Typed text adds no entry, but LoadStructureFile reads currentText, so a typed file name can
  // still be loaded.
  c.fileList->setInsertPolicy(QComboBox::NoInsert);
  files->addWidget(c.fileList);
  c.load = m_kit.button(this, "Load", "Load directory structure.");
  files->addWidget(c.load);
  files->addSpacing(pl::kSpacing * 2);
  c.create = m_kit.button(this, "Create Directory Structure", "Create the directory structure in destination directory or in current directory.");
  files->addWidget(c.create);
  auto* dirRow = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(folderIcon(this).pixmap(16, 16));
  dirRow->addWidget(icon);
  dirRow->addWidget(m_kit.label(this, "Destination Directory"), 1);
  files->addLayout(dirRow);
  c.target = m_kit.targetFolderField(this, [this] { common::SelectFolderForEdit(c.target, language()); }).edit;
  m_kit.hint(c.target, "Set destination directory. Please click !!!");
  files->addWidget(c.target);
  c.report = new QLabel(this);
  c.report->setObjectName(QStringLiteral("CreateReport"));
  c.report->setWordWrap(true);
  files->addWidget(c.report);
  files->addStretch(1);
  outer->addLayout(files, 2);

  connect(c.save, &QPushButton::clicked, this, [this] { SaveStructureFile(); });
  connect(c.load, &QPushButton::clicked, this, [this] { LoadStructureFile(); });
  connect(c.create, &QPushButton::clicked, this, [this] { CreateStructure(); });
  // Expansion state is kept per node, not per item, because showTree throws all items away and
  // makes new ones.
  connect(c.tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (const FolderNode* n = m_nodeOf.value(item)) m_open.insert(n);
  });
  connect(c.tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (const FolderNode* n = m_nodeOf.value(item)) m_open.remove(n);
  });
}

void TFolderStructure::applyLanguage() {
  m_captions.apply();
  // The report was written in the old language, so it is cleared rather than left untranslated.
  c.report->clear();
}

void TFolderStructure::applySettings(const app::Settings& settings) {
  setWorkingDirectory(workingDirectoryOf(settings));
  LoadTreeList();
}

void TFolderStructure::setWorkingDirectory(const QString& value) {
  // The trailing slash lets SaveStructureFile and LoadStructureFile join a file name directly,
  // e.g. "/home/a/" + "music.ord".
  m_workingDirectory = platform::withSlash(value);
}

void TFolderStructure::inform(const QString& text) {
  common::LangMessageDlg(text, common::mtInformation, {common::mbOK}, language());
}

// ---------------------------------------------------------------- the tree view

void TFolderStructure::showTree(const FolderNode* select) {
  c.tree->setUpdatesEnabled(false);
  // Blocking signals keeps itemExpanded and itemCollapsed from changing m_open while items are
  // rebuilt.
  const QSignalBlocker block(c.tree);
  c.tree->clear();
  m_nodeOf.clear();
  // Collects only open nodes still in the tree; it replaces m_open at the end, so pointers to
  // removed nodes are dropped.
  QSet<const FolderNode*> open;
  const QIcon icon = folderIcon(this);
  QTreeWidgetItem* selected = nullptr;
  // Iterative: a tree read from disk may be very deep.
  std::vector<std::pair<FolderNode*, QTreeWidgetItem*>> stack;
  // Children are pushed in reverse so they pop in order: for A, B, C the stack holds C, B, A and A
  // is appended first, keeping sibling order.
  for (auto it = m_tree.root().children.rbegin(); it != m_tree.root().children.rend(); ++it)
    stack.emplace_back(it->get(), nullptr);
  QList<QTreeWidgetItem*> toExpand;
  while (!stack.empty()) {
    auto [node, parentItem] = stack.back();
    stack.pop_back();
    QTreeWidgetItem* item = newItem(node, icon);
    if (parentItem) parentItem->addChild(item);
    else c.tree->addTopLevelItem(item);
    if (node == select) selected = item;
    if (m_open.contains(node)) {
      open.insert(node);
      toExpand << item;
    }
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.emplace_back(it->get(), item);
  }
  for (QTreeWidgetItem* item : toExpand) item->setExpanded(true);
  m_open = open;  // forget nodes that are gone
  // selectItem also opens every ancestor and records it in m_open.
  if (selected) selectItem(selected);
  c.tree->setUpdatesEnabled(true);
}

QTreeWidgetItem* TFolderStructure::newItem(FolderNode* node, const QIcon& icon) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, platform::displayPath(node->name));
  item->setIcon(0, icon);
  m_nodeOf.insert(item, node);
  return item;
}

void TFolderStructure::placeItem(QTreeWidgetItem* parentItem, QTreeWidgetItem* item) {
  // Precondition: item is in m_nodeOf and its node has a parent; top-level nodes have the root as
  // parent while parentItem is null.
  const FolderNode* node = m_nodeOf.value(item);
  const auto& siblings = node->parent->children;
  // `to` is the node's index among its siblings in the core tree, the position the item must take.
  const int to = int(std::find_if(siblings.begin(), siblings.end(), [node](const auto& n) { return n.get() == node; }) -
                     siblings.begin());
  // `from` is -1 for an item not yet in the view (a new node): it is then only inserted. Example:
  // a node renamed from first to third place gives from 0, to 2, so the item is taken out and put
  // back at 2.
  const int from = parentItem ? parentItem->indexOfChild(item) : c.tree->indexOfTopLevelItem(item);
  if (from == to) return;
  // Keeps collapse signals from taking the moved branch's nodes out of m_open.
  const QSignalBlocker block(c.tree);
  if (from >= 0) {
    if (parentItem) parentItem->takeChild(from);
    else c.tree->takeTopLevelItem(from);
  }
  if (parentItem) parentItem->insertChild(to, item);
  else c.tree->insertTopLevelItem(to, item);
  if (from < 0) return;
  // Taken out of the view, the branch forgot which of its folders were open.
  std::vector<QTreeWidgetItem*> branch{item};
  while (!branch.empty()) {
    QTreeWidgetItem* i = branch.back();
    branch.pop_back();
    // Reopens every item of the moved branch whose node is still recorded as open.
    if (m_open.contains(m_nodeOf.value(i))) i->setExpanded(true);
    for (int k = 0; k < i->childCount(); ++k) branch.push_back(i->child(k));
  }
}

void TFolderStructure::selectItem(QTreeWidgetItem* item) {
  if (!item) {
    c.tree->clearSelection();
    c.tree->setCurrentItem(nullptr);
    return;
  }
  for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) {
    p->setExpanded(true);
    // The ancestors are recorded too, so a later showTree keeps the path to the selection open.
    m_open.insert(m_nodeOf.value(p));
  }
  c.tree->setCurrentItem(item);
  c.tree->scrollToItem(item);
}

QTreeWidgetItem* TFolderStructure::selectedItem() const {
  const QList<QTreeWidgetItem*> items = c.tree->selectedItems();
  // Only the first selected item counts.
  return items.isEmpty() ? nullptr : items.first();
}

FolderNode* TFolderStructure::selectedNode() const { return m_nodeOf.value(selectedItem()); }

bool TFolderStructure::selectPath(const QString& path) {
  // Walks every item depth-first and selects the first whose node has this path; each item came
  // from newItem, so each has a node.
  for (QTreeWidgetItemIterator it(c.tree); *it; ++it) {
    if (m_nodeOf.value(*it)->path() == path) {
      selectItem(*it);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- commands

void TFolderStructure::ReadFolderTree() {
  if (m_busy) return;
  // The rollback clears m_busy on every return below.
  const QScopedValueRollback busy(m_busy, true);
  QString folder = m_explorer ? m_explorer->currentFolder() : QString();
  if (common::LangSelectDirectory(folder, m_kit.text("Select Directory"),
                                  m_kit.text("Please select the directory to be read in:"), language()) != common::mrOk ||
      folder.isEmpty())
    return;
  // Taken before the worker runs; null grafts the read folders at the root.
  FolderNode* under = selectedNode();
  // A big tree is read on a worker thread into a tree of its own, which is
  // then put in place; a cancelled read adds nothing.
  formats::FolderTree read;
  bool ok = false;
  common::WorkerRun worker(this, m_kit.text("Reading directories ..."), m_kit.text("Abort"));
  const std::atomic_bool* cancel = worker.cancelFlag();
  // ok and read are only looked at after run returns.
  worker.run([&] { ok = folders::readTreeFromDisk(folder, read, nullptr, cancel); });
  // A cancelled read leaves the tree as it was and shows no message.
  if (cancel->load()) return;
  if (!ok) {
    inform(m_kit.text("The directory %1 could not be read.").arg(platform::displayPath(folder)));
    return;
  }
  // Opened so the grafted folders are visible under the selected one.
  if (under) m_open.insert(under);
  folders::graftTree(m_tree, under, std::move(read));
  showTree(under);
}

bool TFolderStructure::askName(const char* caption, const char* prompt, const FolderNode& parent,
                               const FolderNode* renamed, QString& name) {
  const QString start = renamed ? renamed->name : QString();
  for (;;) {
    // Each round starts from the original name again, so rejected input is not kept.
    QString value = start;
    if (!common::LangInputQuery(m_kit.text(caption), m_kit.text(prompt), value, language())) return false;
    // Passing `renamed` lets the check ignore the node's own current name among its siblings.
    switch (folders::checkNodeName(parent, value, renamed)) {
      case folders::NodeNameCheck::Ok:
        name = value;
        return true;
      // An empty name asks again without a message; only cancel leaves the loop, returning false.
      case folders::NodeNameCheck::Empty:
        break;  // asked again
      case folders::NodeNameCheck::Taken:
        inform(m_kit.text("A directory with the name %1 is already present!").arg(platform::displayPath(value)));
        break;
      case folders::NodeNameCheck::Invalid:
        inform(m_kit.text("A directory name can neither be \".\" nor \"..\" nor contain \"/\"."));
        break;
    }
  }
}

// Sorts only a tree that is not yet sorted; the result is the sort's own, true when a folder
// moved.
bool TFolderStructure::sortLoadedTree() { return !m_tree.isSorted() && m_tree.sort(); }

void TFolderStructure::AddFolderNode() {
  if (m_busy) return;  // a read or a creation works on the tree meanwhile
  QTreeWidgetItem* parentItem = selectedItem();
  FolderNode* parent = m_nodeOf.value(parentItem);
  // With nothing selected the new folder goes into the root.
  FolderNode& under = parent ? *parent : m_tree.root();
  QString name;
  if (!askName("New Directory", "Name of the new directory:", under, nullptr, name)) return;
  // Recorded before any rebuild, so the parent shows its new child either way.
  if (parent) m_open.insert(parent);
  // Sorting before the add makes the new node's sibling index agree with the sorted order
  // placeItem relies on.
  const bool reordered = sortLoadedTree();
  FolderNode* node = folders::addNode(m_tree, under, name);
  // After a reorder, or when addNode gave no node, the whole view is rebuilt with the parent
  // selected.
  if (reordered || !node) {
    showTree(parent);
    return;
  }
  QTreeWidgetItem* item = newItem(node, folderIcon(this));
  placeItem(parentItem, item);
  if (parentItem) parentItem->setExpanded(true);
  c.tree->scrollToItem(item);
}

void TFolderStructure::RenameFolderNode() {
  if (m_busy) return;  // a read or a creation works on the tree meanwhile
  QTreeWidgetItem* item = selectedItem();
  FolderNode* node = m_nodeOf.value(item);
  if (!node) {
    inform(m_kit.text("There is no directory marked yet !"));
    return;
  }
  QString name;
  // The name is checked against the node's siblings under its parent.
  if (!askName("Rename Directory", "New name of the directory:", *node->parent, node, name)) return;
  const bool reordered = sortLoadedTree();
  folders::renameNode(m_tree, *node, name);
  if (reordered) {
    showTree(node);
    return;
  }
  item->setText(0, platform::displayPath(node->name));
  // The new name may move the item among its siblings, so it is placed again and then reselected.
  placeItem(item->parent(), item);
  selectItem(item);
}

void TFolderStructure::RemoveFolderNode() {
  if (m_busy) return;  // a read or a creation works on the tree meanwhile
  QTreeWidgetItem* item = selectedItem();
  if (!item) return;
  FolderNode* node = m_nodeOf.value(item);
  QTreeWidgetItem* parentItem = item->parent();
  // The branch's items and open nodes are forgotten before its nodes go.
  std::vector<QTreeWidgetItem*> branch{item};
  while (!branch.empty()) {
    QTreeWidgetItem* i = branch.back();
    branch.pop_back();
    // Each branch item leaves m_nodeOf and its node leaves m_open before the nodes are destroyed,
    // so neither keeps a pointer to a removed node.
    m_open.remove(m_nodeOf.take(i));
    for (int k = 0; k < i->childCount(); ++k) branch.push_back(i->child(k));
  }
  {
    const QSignalBlocker block(c.tree);
    // Deleting the item also deletes its child items; signals are blocked so no handler sees the
    // half-removed branch.
    delete item;
  }
  m_tree.remove(node);
  // The parent becomes selected; for a top-level folder the selection is cleared.
  selectItem(parentItem);
}

// With nothing selected, Insert adds the next folder at the root.
void TFolderStructure::DeselectFolderNode() { selectItem(nullptr); }

void TFolderStructure::ClearFolderTree() {
  if (m_busy) return;  // a read or a creation works on the tree meanwhile
  m_tree.clear();
  // With no nodes left, showTree also empties m_open.
  showTree(nullptr);
}

void TFolderStructure::SaveStructureFile() {
  const QString name = c.fileName->text();
  if (name.isEmpty()) {
    inform(m_kit.text("You haven`t inserted a filename yet !"));
    return;
  }
  // For example, a working directory "/home/a/" and the name "music" give "/home/a/music.ord".
  const QString path = m_workingDirectory + name + QLatin1String(kTreeFileExtension);
  QString error;
  if (!formats::saveFolderTreeFile(path, m_tree, error)) {
    inform(m_kit.text("The file %1 could not be saved.").arg(platform::displayPath(path)) + u'\n' + error);
  } else if (const QStringList notKept = formats::namesNotKeptExactly(m_tree); !notKept.isEmpty()) {
    QStringList lines;
    for (const QString& kept : notKept) lines << platform::displayPath(kept);
    inform(m_kit.text("These directory names are not kept exactly in the file (each unknown character is "
                      "written as \"?\"):") +
           u'\n' + m_kit.listed(lines).join(u'\n'));
  }
  // The list is refreshed and the saved name shown even when saving failed.
  LoadTreeList();
  c.fileList->setCurrentText(name + QLatin1String(kTreeFileExtension));
}

void TFolderStructure::LoadStructureFile() {
  if (m_busy) return;  // a read or a creation works on the tree meanwhile
  // The old tree is dropped before reading; an empty entry leaves an empty tree.
  m_tree.clear();
  m_open.clear();
  const QString entry = c.fileList->currentText();
  if (entry.isEmpty()) {
    showTree(nullptr);
    return;
  }
  const QString path = m_workingDirectory + entry;
  const formats::FolderTreeReadResult r = formats::loadFolderTreeFile(path, m_tree);
  QString base = entry;
  // "Music.ORD" becomes "Music" in the name field, so a later save writes "Music.ord".
  if (base.endsWith(QLatin1String(kTreeFileExtension), Qt::CaseInsensitive)) base.chop(4);
  c.fileName->setText(base);
  showTree(nullptr);
  // The folders read before a fault stay; the user learns the file is not whole.
  if (!r.ok) inform(m_kit.text("The file %1 could not be read completely.").arg(platform::displayPath(path)) +
                    u'\n' + r.error);
}

void TFolderStructure::LoadTreeList() {
  // Without a working directory the list keeps its entries.
  if (m_workingDirectory.isEmpty()) return;
  const QStringList found = folders::listTreeFiles(m_workingDirectory);
  c.fileList->clear();
  c.fileList->addItems(found);
  // The first file found becomes the current entry; an empty list leaves empty text.
  c.fileList->setCurrentText(found.isEmpty() ? QString() : found.first());
}

void TFolderStructure::CreateStructure() {
  if (m_busy) return;
  const QScopedValueRollback busy(m_busy, true);
  QString target = c.target->text();
  if (target.isEmpty()) {
    // With neither a target nor an explorer nothing is created.
    if (!m_explorer) return;
    target = m_explorer->currentFolder();
  }
  // Only an absolute path is accepted as target.
  if (!target.startsWith(u'/')) return;  // no folder on disk (a virtual place of the explorer)
  gui::ExplorerPause pause(m_explorer);
  common::WorkerRun worker(this, m_kit.text("Creating directories ..."), m_kit.text("Abort"));
  common::RunHooks hooks;
  hooks.cancel = worker.cancelFlag();  // the Abort button
  // Forwards the creation's counts to the worker's progress display.
  hooks.onProgress = [&worker](qsizetype done, qsizetype total) { worker.report(done, total); };
  folders::StructureOutcome outcome;
  const formats::FolderTree& tree = m_tree;
  // Set only while run works, so runUnderWay gives the running creation and null otherwise.
  m_worker = &worker;
  worker.run([&] { outcome = folders::createStructure(tree, target, hooks); });
  m_worker = nullptr;
  // The explorer's pause ends before any message is shown.
  pause.end();

  // A refusal means nothing was created; the last report is cleared so it does not look current.
  if (!outcome.refusal.isEmpty()) {
    c.report->clear();
    common::LangMessageDlg(m_kit.text("Nothing was created: the journal cannot be written.") + u'\n' + outcome.refusal,
                           common::mtWarning, {common::mbOK}, language());
    if (m_explorer) m_explorer->rebuild();
    return;
  }
  // For example 5 new and 2 present folders give "5 directories created, 2 existed already.", with
  // "Aborted." added after a cancel.
  QString report = m_kit.text("%1 directories created, %2 existed already.").arg(outcome.created).arg(outcome.existed);
  if (outcome.cancelled) report += u' ' + m_kit.text("Aborted.");
  c.report->setText(report);
  const qsizetype failed = outcome.failures.size();
  if (failed > 0) {
    QStringList lines;
    for (const common::ItemFailure& f : outcome.failures)
      lines << platform::displayPath(f.oldPath) + QLatin1String(": ") + common::errorText(f, language());
    common::LangMessageDlg(m_kit.text("These directories couldn`t be created:") + u'\n' + m_kit.listed(lines).join(u'\n'),
                           common::mtWarning, {common::mbOK}, language());
  }
  // Shown after the failure list, so both messages come up when both happened.
  if (outcome.stoppedByJournal)
    common::LangMessageDlg(m_kit.text("Stopped: the journal cannot be written. The directories created before are "
                                      "on record.") +
                               u'\n' + outcome.journalError,
                           common::mtWarning, {common::mbOK}, language());
  // The explorer rebuilds after every completed run, cancelled or not, so it shows the new
  // folders.
  if (m_explorer) m_explorer->rebuild();
}

}  // namespace vantorim::folders_gui

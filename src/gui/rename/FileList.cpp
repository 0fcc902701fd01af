/*
 * Keeps an ordered list of paths to rename and shows it as a list of file names. m_list holds the
 * order: every button and key edits it first, then showEntries rebuilds the grid and selects a
 * row. The one edit that starts in the grid, an internal drag, flows back through syncFromGrid,
 * while m_showing keeps the grid's own rebuild from being read back. New entries come from the
 * explorer's marked items, so addMarked does nothing while m_explorer is null.
 */
#include "gui/rename/FileList.h"

#include "core/rename/NameText.h"
#include "gui/common/DialogService.h"
#include "gui/common/ExplorerInterface.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantorim::rename {

namespace {
const char* kContext = "TFileList";
// Each item keeps its full path under this role while its text shows only the file name, so
// reading the order back needs the role.
constexpr int kPathRole = Qt::UserRole + 1;
}  // namespace

TFileList::TFileList(QWidget* parent) : QWidget(parent), common::LanguageAware(app::lgEnglish) {
  setMinimumWidth(394);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);

  m_strip = new QWidget(this);
  m_strip->setObjectName(QStringLiteral("FileListTitle"));
  m_strip->setAutoFillBackground(true);
  m_strip->setStyleSheet(
      QStringLiteral("#FileListTitle { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 white, stop:1 silver); }"));
  auto* h = new QHBoxLayout(m_strip);
  h->setContentsMargins(4, 2, 4, 2);
  m_add = new QToolButton(m_strip);
  m_add->setAutoRaise(true);
  m_sort = new QToolButton(m_strip);
  m_sort->setAutoRaise(true);
  m_sort->setIcon(QIcon::fromTheme(QStringLiteral("view-sort-ascending")));
  m_sort->setText(QStringLiteral("1..9"));
  m_title = new QLabel(m_strip);
  QFont f(QStringLiteral("Comic Sans MS"));
  f.setPointSize(14);
  m_title->setFont(f);
  m_title->setAlignment(Qt::AlignCenter);
  h->addWidget(m_add);
  h->addWidget(m_title, 1);
  h->addWidget(m_sort);
  v->addWidget(m_strip);

  m_grid = new QListWidget(this);
  m_grid->setObjectName(QStringLiteral("FileListGrid"));
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setDragDropMode(QAbstractItemView::InternalMove);
  m_grid->setDefaultDropAction(Qt::MoveAction);
  m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The filter on the grid turns Ctrl+Up/Down, Ctrl+Home/End and Delete into list edits.
  m_grid->installEventFilter(this);
  v->addWidget(m_grid, 1);
  // A drag inside the list reorders the entries as it does the rows.
  connect(m_grid->model(), &QAbstractItemModel::rowsMoved, this, [this] { syncFromGrid(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_clear = new QPushButton(this);
  m_up = new QPushButton(this);
  m_down = new QPushButton(this);
  m_delete = new QPushButton(this);
  for (QPushButton* b : {m_clear, m_up, m_down, m_delete}) buttons->addWidget(b);
  buttons->addStretch(1);
  v->addLayout(buttons);

  connect(m_add, &QToolButton::clicked, this, [this] { addMarked(); });
  connect(m_sort, &QToolButton::clicked, this, [this] { sortLogically(); });
  connect(m_clear, &QPushButton::clicked, this, [this] { deleteList(); });
  connect(m_up, &QPushButton::clicked, this, [this] { moveUp(); });
  connect(m_down, &QPushButton::clicked, this, [this] { moveDown(); });
  connect(m_delete, &QPushButton::clicked, this, [this] { deleteEntry(); });

  // setButtonLayout returns early on an unchanged value, so setting both values in turn makes sure
  // the buttons are laid out for flRight, whatever m_layout started as.
  setButtonLayout(flLeft);
  setButtonLayout(flRight);
  setLanguage(app::lgGerman);
}

void TFileList::setButtonLayout(TflLayout value) {
  if (value == m_layout) return;
  m_layout = value;
  // The strip's layout is the QHBoxLayout made in the constructor, which makes this cast hold.
  auto* h = static_cast<QHBoxLayout*>(m_strip->layout());
  h->removeWidget(m_add);
  h->removeWidget(m_sort);
  const bool right = value == flRight;
  // flRight puts the add button first and sort last, and flLeft swaps them; the add arrow points
  // right or left to match.
  h->insertWidget(0, right ? static_cast<QWidget*>(m_add) : m_sort);
  h->addWidget(right ? static_cast<QWidget*>(m_sort) : m_add);
  m_add->setIcon(QIcon::fromTheme(right ? QStringLiteral("go-next") : QStringLiteral("go-previous")));
  m_add->setArrowType(right ? Qt::RightArrow : Qt::LeftArrow);
}

void TFileList::applyLanguage() {
  m_title->setText(text(kContext, "File List"));
  m_add->setToolTip(text(kContext, "Move marked files into list"));
  m_sort->setToolTip(text(kContext, "Logical sorting after the first number within the file name"));
  m_clear->setText(text(kContext, "Delete &List"));
  m_clear->setToolTip(text(kContext, "Delete whole list"));
  m_up->setText(text(kContext, "&Up"));
  m_up->setToolTip(text(kContext, "Move entry one row upwards"));
  m_down->setText(text(kContext, "&Down"));
  m_down->setToolTip(text(kContext, "Move entry one row downwards"));
  m_delete->setText(text(kContext, "Delete &Entry"));
  m_delete->setToolTip(text(kContext, "Delete entry from list"));
}

int TFileList::currentRow() const { return m_grid->currentRow(); }

void TFileList::setCurrentRow(int row) { m_grid->setCurrentRow(row); }

void TFileList::showEntries(int selectRow) {
  // The model must tell the view about the new rows (a blocked model leaves
  // the view empty); only the reordering reaction is held back meanwhile.
  const bool was = m_showing;
  // The previous value is restored afterwards, not cleared, so a nested call does not end an outer
  // call's guard.
  m_showing = true;
  m_grid->clear();
  for (const QString& path : m_list.entries()) {
    auto* item = new QListWidgetItem(fileNameOf(path), m_grid);
    item->setData(kPathRole, path);
    item->setToolTip(path);
  }
  // An out-of-range row, such as -1 from deleteList, selects nothing.
  if (selectRow >= 0 && selectRow < m_grid->count()) m_grid->setCurrentRow(selectRow);
  m_showing = was;
}

void TFileList::syncFromGrid() {
  // Ignores rowsMoved while showEntries is rebuilding, so the list is read back only after a drag
  // in the grid.
  if (m_showing) return;
  QStringList paths;
  for (int i = 0; i < m_grid->count(); ++i) paths << m_grid->item(i)->data(kPathRole).toString();
  // The list is rebuilt by path, in the grid's order.
  m_list.clear();
  m_list.addPaths(paths);
}

void TFileList::addMarked() {
  if (!m_explorer) return;
  QList<MarkedItem> marked;
  // The explorer's isFile is handed over negated.
  for (const gui::MarkedItem& m : m_explorer->markedItems()) marked.append({m.path, !m.isFile});
  // Redisplays only when something was added, keeping the current row or starting at the top.
  if (m_list.addMarked(marked) > 0) showEntries(currentRow() < 0 ? 0 : currentRow());
}

void TFileList::sortLogically() {
  // With zero or one entry there is nothing to order.
  if (m_list.size() <= 1) return;
  m_list.sortLogically();
  showEntries(currentRow());
}

void TFileList::moveTo(int row, int to) {
  if (row < 0) return;
  // move returns the row where the entry ended up; a negative result leaves the grid as it was.
  const qsizetype landed = m_list.move(row, to);
  if (landed >= 0) showEntries(static_cast<int>(landed));
}

void TFileList::moveUp() { moveTo(currentRow(), currentRow() - 1); }
void TFileList::moveDown() { moveTo(currentRow(), currentRow() + 1); }
void TFileList::moveToTop() { moveTo(currentRow(), 0); }
// With an empty list, currentRow is -1, so moveTo returns at once.
void TFileList::moveToBottom() { moveTo(currentRow(), static_cast<int>(m_list.size()) - 1); }

void TFileList::deleteEntry() {
  const int row = currentRow();
  if (m_list.isEmpty() || row < 0) return;
  if (common::LangMessageDlg(text(kContext, "Do you really want to delete this entry ?"), common::mtConfirmation,
                             {common::mbYes, common::mbNo}, language()) != common::mrYes)
    return;
  m_list.remove(row);
  // Keeps the same row selected, or the new last one: deleting row 4 of 5 selects row 3, and
  // emptying the list gives -1, so nothing is selected.
  showEntries(std::min(row, static_cast<int>(m_list.size()) - 1));
}

void TFileList::deleteList() {
  m_list.clear();
  showEntries(-1);
}

bool TFileList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grid && event->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(event);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    // The comma operator runs the move and then returns true, so the key is consumed and the list
    // does not also act on it.
    if (ctrl && k->key() == Qt::Key_Up) return moveUp(), true;
    if (ctrl && k->key() == Qt::Key_Down) return moveDown(), true;
    if (ctrl && k->key() == Qt::Key_Home) return moveToTop(), true;
    if (ctrl && k->key() == Qt::Key_End) return moveToBottom(), true;
    // Delete needs no modifier; deleteEntry still asks for confirmation.
    if (k->key() == Qt::Key_Delete) return deleteEntry(), true;
  }
  // Other keys and events pass on as usual.
  return QWidget::eventFilter(watched, event);
}

}  // namespace vantorim::rename

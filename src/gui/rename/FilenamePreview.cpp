/*
 * Shows old and new file names in a two-column table, adding a third column for the names' sources
 * when such a list is given. A header strip holds a column-width box, the title, a warning message
 * label and a back button. Callers set the lists through the setters and then call Show(). Show()
 * leaves the grid untouched when the old and new lists differ in length, and uses the conflict and
 * source lists only when their lengths match. showMessage() empties the grid and shows a text that
 * the next Show() hides. Resizing splits the width between the name columns.
 */
#include "gui/rename/FilenamePreview.h"

#include "core/rename/NameText.h"
#include "gui/common/GuiHelpers.h"
#include "gui/rename/NameDiffDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vantorim::rename {

namespace {
// Translation context for every text() lookup in this file.
const char* kContext = "TFilenamePreview";
}

// The grid starts with 10 rows and 2 columns. All child widgets are parented to the strip, to the
// widget itself or to the grid.
TFilenamePreview::TFilenamePreview(QWidget* parent)
    : QWidget(parent), m_strip(new QWidget(this)), m_title(new QLabel(m_strip)), m_message(new QLabel(m_strip)), m_width(new QSpinBox(m_strip)),
      m_back(new QToolButton(m_strip)), m_grid(new QTableWidget(10, 2, this)),
      m_diff(new TNameDiffDelegate(0, 1, m_grid)) {
  resize(250, 400);
  m_strip->setAutoFillBackground(true);
  QPalette pal = m_strip->palette();
  // ObjectMode with end points 0 and 1 makes the gradient run across the strip's full width,
  // whatever its size.
  QLinearGradient g(0, 0, 1, 0);
  g.setCoordinateMode(QGradient::ObjectMode);
  g.setColorAt(0, QColor(0x40, 0x60, 0xA0));
  g.setColorAt(1, QColor(0xC0, 0xD0, 0xF0));
  pal.setBrush(QPalette::Window, g);
  m_strip->setPalette(pal);
  m_title->setFont(common::headerFont(14));
  m_title->setAlignment(Qt::AlignCenter);
  m_message->setObjectName(QStringLiteral("PreviewMessage"));
  m_message->setWordWrap(true);
  m_message->setAlignment(Qt::AlignCenter);
  m_message->setAutoFillBackground(true);
  m_message->setContentsMargins(4, 2, 4, 2);
  QPalette warn = m_message->palette();
  warn.setColor(QPalette::Window, warningBackground());
  warn.setColor(QPalette::WindowText, warningColor());
  m_message->setPalette(warn);
  QFont bold = m_message->font();
  bold.setBold(true);
  m_message->setFont(bold);
  m_message->hide();
  // The number cannot be typed, but the arrows still step it.
  if (auto* edit = m_width->findChild<QLineEdit*>()) edit->setReadOnly(true);
  // The minimum is set on each resize; 2048 caps how far the arrows can widen the columns.
  m_width->setMaximum(2048);
  m_back->setArrowType(Qt::LeftArrow);
  // Width box, title and back button side by side; the title takes the room between.
  auto* header = new QHBoxLayout(m_strip);
  header->setContentsMargins(4, 3, 4, 3);
  header->addWidget(m_width, 0, Qt::AlignTop);
  auto* middle = new QVBoxLayout;
  middle->setSpacing(2);
  middle->addWidget(m_title);
  middle->addWidget(m_message);
  header->addLayout(middle, 1);
  header->addWidget(m_back, 0, Qt::AlignTop);
  connect(m_back, &QToolButton::clicked, this, &TFilenamePreview::OnBackBtnClick);
  // A click on the back button is forwarded to the shared panel signals as backClicked.
  connect(this, &TFilenamePreview::OnBackBtnClick, panelSignals(), &gui::PanelSignals::backClicked);
  // Both name columns follow the box. resizeEvent blocks its signals, so the resize's own setValue
  // does not land here.
  connect(m_width, &QSpinBox::valueChanged, this, [this](int w) {
    m_grid->setColumnWidth(0, w);
    m_grid->setColumnWidth(1, w);
  });
  m_grid->verticalHeader()->hide();
  m_grid->verticalHeader()->setDefaultSectionSize(16);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Each name is compared with its partner when its row is drawn.
  m_grid->setItemDelegate(m_diff);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_strip);
  layout->addWidget(m_grid);
  applyLanguage();
}


// Each tooltip is reused as the accessible name and status tip. setHeader() at the end makes the
// column labels follow the language too.
void TFilenamePreview::applyLanguage() {
  m_title->setText(text(kContext, "Preview"));
  m_width->setToolTip(text(kContext, "Width of the name columns in pixels"));
  m_width->setAccessibleName(m_width->toolTip());
  m_width->setStatusTip(m_width->toolTip());
  m_back->setToolTip(text(kContext, "Back"));
  m_back->setAccessibleName(m_back->toolTip());
  m_back->setStatusTip(m_back->toolTip());
  m_grid->setAccessibleName(m_title->text());
  setHeader();
}

// For example, 3 conflicts give the header "New Filename (3 conflicts)".
void TFilenamePreview::setHeader() {
  QString newHeader = text(kContext, "New Filename");
  // The header counts the rows a run would refuse.
  if (m_conflictCount > 0) newHeader += QStringLiteral(" (%1 %2)").arg(m_conflictCount).arg(text(kContext, "conflicts"));
  QStringList labels{text(kContext, "Old Filename"), newHeader};
  if (m_grid->columnCount() > 2) labels << text(kContext, "Name From");
  m_grid->setHorizontalHeaderLabels(labels);
}

void TFilenamePreview::setRows(int rows) {
  m_diff->clearCache();
  m_grid->clearContents();
  m_grid->setRowCount(rows);
}

// For example, 5 names with a conflict list of 5, in which rows 1 and 3 are non-empty, colour
// those two rows and count 2. An empty list gives a single empty row.
void TFilenamePreview::Show() {
  if (m_old.size() != m_new.size()) return;
  clearMessage();
  if (m_old.isEmpty()) {
    setRows(1);
    return;
  }
  m_grid->setUpdatesEnabled(false);
  const bool sources = m_sources.size() == m_old.size();
  setSourceColumn(sources);
  setRows(static_cast<int>(m_old.size()));
  const bool marks = m_conflicts.size() == m_old.size();
  m_conflictCount = 0;
  for (int i = 0; i < m_old.size(); ++i) {
    auto* oldItem = new QTableWidgetItem(fileNameOf(m_old.at(i)));
    auto* newItem = new QTableWidgetItem(fileNameOf(m_new.at(i)));
    if (marks && !m_conflicts.at(i).isEmpty()) {
      ++m_conflictCount;
      for (QTableWidgetItem* item : {oldItem, newItem}) {
        item->setBackground(conflictColor());
        item->setToolTip(m_conflicts.at(i));
      }
    }
    m_grid->setItem(i, 0, oldItem);
    m_grid->setItem(i, 1, newItem);
    if (sources) {
      auto* sourceItem = new QTableWidgetItem(m_sources.at(i));
      // A conflict reason keeps the new name's tooltip; the source becomes the tooltip only when
      // there is no conflict.
      if (newItem->toolTip().isEmpty()) newItem->setToolTip(m_sources.at(i));
      m_grid->setItem(i, 2, sourceItem);
    }
  }
  if (sources) {
    m_grid->resizeColumnToContents(2);
    fitNameColumns();
  }
  setHeader();
  m_grid->setUpdatesEnabled(true);
}

// Leaves a single empty row and drops the column of sources.
void TFilenamePreview::Clear() {
  setRows(1);
  m_old.clear();
  m_new.clear();
  m_conflicts.clear();
  m_sources.clear();
  m_conflictCount = 0;
  setSourceColumn(false);
  setHeader();
}

void TFilenamePreview::showMessage(const QString& text) {
  // Clear() runs first, so the grid is empty while the message shows.
  Clear();
  m_message->setText(text);
  m_message->setToolTip(text);
  m_message->show();
}

void TFilenamePreview::clearMessage() {
  m_message->clear();
  m_message->setToolTip(QString());
  m_message->hide();
}

// Empty while the label is hidden, even if it still holds text.
QString TFilenamePreview::message() const { return m_message->isHidden() ? QString() : m_message->text(); }

void TFilenamePreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // For width 522, col is (522-22)/2 = 250 and the box gets 522/2-11 = 250. The box's minimum
  // equals its value, so its arrows can only widen the columns.
  const int col = (width() - 22) / 2;
  m_width->blockSignals(true);
  m_width->setMinimum(width() / 2 - 11);
  m_width->setValue(width() / 2 - 11);
  m_width->blockSignals(false);
  m_grid->setColumnWidth(0, col);
  m_grid->setColumnWidth(1, col);
  fitNameColumns();
}

void TFilenamePreview::setSourceColumn(bool shown) {
  // Does nothing when the column is already in the wanted state, so the widths are not reset
  // needlessly.
  if ((m_grid->columnCount() > 2) == shown) return;
  m_grid->setColumnCount(shown ? 3 : 2);
  if (!shown) {  // the name columns take their width from the box again
    m_grid->setColumnWidth(0, m_width->value());
    m_grid->setColumnWidth(1, m_width->value());
  }
}

void TFilenamePreview::fitNameColumns() {
  // With the column of the names' sources, the name columns share what it leaves.
  if (m_grid->columnCount() < 3) return;
  // For width 522 and a source column of 100, each name column gets (522-22-100)/2 = 200, and
  // never less than 80.
  const int col = std::max(80, (width() - 22 - m_grid->columnWidth(2)) / 2);
  m_grid->setColumnWidth(0, col);
  m_grid->setColumnWidth(1, col);
}

}  // namespace vantorim::rename

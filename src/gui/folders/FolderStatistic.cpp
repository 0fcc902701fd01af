#include "gui/folders/FolderStatistic.h"

#include "core/platform/NativePath.h"

#include <algorithm>

#include <QApplication>
#include <QBrush>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantorim::folders_gui {

namespace {
const char* kContext = "TFolderStatistic";
constexpr int kRowHeight = 16;
}  // namespace

// One computation: its cancel flag lives as long as the worker needs it.
struct TFolderStatistic::Run {
  std::atomic<bool> cancel{false};
};

TFolderStatistic::TFolderStatistic(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FolderStatistic01"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(2);

  m_box = new QScrollArea(this);
  m_box->setWidgetResizable(true);
  m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_box->setFocusPolicy(Qt::StrongFocus);
  m_box->verticalScrollBar()->setSingleStep(17);
  m_content = new QWidget(m_box);
  auto* inner = new QVBoxLayout(m_content);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(0);

  m_pie = new QPieSeries;
  auto* chart = new QChart;
  chart->addSeries(m_pie);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->legend()->setMarkerShape(QLegend::MarkerShapeRectangle);
  QLinearGradient gradient(QPointF(1, 0), QPointF(0, 0));  // silver on the right to white on the left
  gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
  gradient.setColorAt(0, QColor(0xC0, 0xC0, 0xC0));
  gradient.setColorAt(1, Qt::white);
  chart->setBackgroundBrush(gradient);
  m_chart = new QChartView(chart, m_content);
  m_chart->setRenderHint(QPainter::Antialiasing);
  m_chart->setFocusPolicy(Qt::NoFocus);
  inner->addWidget(m_chart);

  m_table = new QTableWidget(1, 4, m_content);
  m_table->setSelectionMode(QAbstractItemView::NoSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setFocusPolicy(Qt::NoFocus);
  m_table->verticalHeader()->hide();
  m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_table->verticalHeader()->setDefaultSectionSize(kRowHeight + 1);
  m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  inner->addWidget(m_table);
  inner->addStretch(1);
  m_box->setWidget(m_content);
  m_box->viewport()->installEventFilter(this);
  outer->addWidget(m_box, 1);

  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(2);
  m_abort = new QToolButton(this);
  m_abort->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
  m_abort->setEnabled(false);
  connect(m_abort, &QToolButton::clicked, this, [this] { abort(); });
  bottom->addWidget(m_abort);
  m_statusFolder = new QLabel(this);
  m_statusProgress = new QLabel(this);
  for (QLabel* l : {m_statusFolder, m_statusProgress}) {
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(1);
  }
  bottom->addWidget(m_statusFolder, 3);
  bottom->addWidget(m_statusProgress, 7);
  outer->addLayout(bottom);
  applyLanguage();
}

TFolderStatistic::~TFolderStatistic() {
  if (m_running) m_running->cancel = true;
  for (QThread* t : std::as_const(m_threads)) t->wait();
  qDeleteAll(m_threads);
}

void TFolderStatistic::applyLanguage() {
  m_table->setHorizontalHeaderLabels({text(kContext, "Folder Name"), text(kContext, "Content"),
                                      text(kContext, "Files"), text(kContext, "Folders")});
  m_chart->chart()->setTitle(text(kContext, "Directory Fill Level"));
  m_abort->setToolTip(text(kContext, "Abort"));
  m_abort->setAccessibleName(m_abort->toolTip());
  // Row texts carry the language's decimal separator.
  for (qsizetype i = 0; i < m_rows.size(); ++i) fillRow(int(i), m_rows[i]);
}

void TFolderStatistic::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutBox();
}

bool TFolderStatistic::eventFilter(QObject* watched, QEvent* event) {
  // The box's scroll bar comes and goes with the rows: the columns follow the
  // width that is left, so the last one never hides under the bar.
  if (watched == m_box->viewport() && event->type() == QEvent::Resize && !m_layingOut) layoutBox();
  return QWidget::eventFilter(watched, event);
}

void TFolderStatistic::layoutBox() {
  const QScopedValueRollback<bool> busy(m_layingOut, true);
  const int width = m_box->viewport()->width();
  m_chart->setFixedHeight(int(width * 1.15));
  const int rows = m_table->rowCount() + 1;
  m_table->setFixedHeight(rows * (kRowHeight + 1) + 5);
  // The columns share the width beside the box's scroll bar: the first three
  // by their parts, the last takes the rest. (A stretched last column keeps its
  // first width when the bar appears, and ends under the bar.)
  const int usable = std::max(0, width - 30);
  const int parts[3] = {50, 26, 12};
  m_table->horizontalHeader()->setStretchLastSection(false);
  int used = 0;
  for (int i = 0; i < 3; ++i) {
    m_table->setColumnWidth(i, usable * parts[i] / 100);
    used += usable * parts[i] / 100;
  }
  m_table->setColumnWidth(3, std::max(usable * 12 / 100, width - 2 * m_table->frameWidth() - used));
}

void TFolderStatistic::setActFolder(const QString& folder) {
  QString value = folder;
  if (!value.isEmpty() && !value.endsWith(u'/')) value += u'/';
  if (value.isEmpty() || value == m_actFolder) {
    m_actFolder.clear();
    return;
  }
  m_actFolder = value;
  start(value);
}

void TFolderStatistic::abort() {
  if (m_running) m_running->cancel = true;
  m_abort->setEnabled(false);
}

void TFolderStatistic::start(const QString& folder) {
  // The running computation stops; its late rows are recognised and dropped.
  if (m_running) m_running->cancel = true;
  auto run = std::make_shared<Run>();
  m_running = run;
  m_rows.clear();
  m_table->clearContents();
  m_table->setRowCount(1);
  m_pie->clear();
  m_abort->setEnabled(true);
  const QFontMetrics fm(m_statusFolder->font());
  m_statusFolder->setText(fm.elidedText(platform::displayPath(folder), Qt::ElideMiddle, m_statusFolder->width()));
  m_statusFolder->setToolTip(platform::displayPath(folder));
  m_statusProgress->setText(text(kContext, "Read in directory names"));
  layoutBox();

  const Run* key = run.get();
  QThread* thread = QThread::create([this, run, key, folder] {
    common::RunHooks hooks;
    hooks.cancel = &run->cancel;
    // Progress in rows: the row being read is the next after those done.
    hooks.onProgress = [this, key](qsizetype done, qsizetype count) {
      if (done >= count) return;
      QMetaObject::invokeMethod(this, [this, key, done, count] { rowStarted(key, done, count); }, Qt::QueuedConnection);
    };
    const auto onRow = [this, key](const folders::FillRow& row) {
      QMetaObject::invokeMethod(this, [this, key, row] { rowDone(key, row); }, Qt::QueuedConnection);
    };
    const folders::FillResult result = folders::computeFillLevels(folder, hooks, onRow);
    const bool cancelled = result.cancelled || run->cancel.load();
    QMetaObject::invokeMethod(this, [this, key, cancelled] { finished(key, cancelled); }, Qt::QueuedConnection);
  });
  m_threads.append(thread);
  connect(thread, &QThread::finished, this, [this, thread] {
    m_threads.removeOne(thread);
    thread->deleteLater();
  });
  thread->start(QThread::LowPriority);
}

void TFolderStatistic::rowStarted(const Run* run, qsizetype index, qsizetype count) {
  if (run != m_running.get()) return;
  if (m_table->rowCount() < count) {
    m_table->setRowCount(int(count));
    layoutBox();
  }
  m_statusProgress->setText(text(kContext, "Read in directory data [%1 of %2] ...").arg(index + 1).arg(count));
}

void TFolderStatistic::rowDone(const Run* run, const folders::FillRow& row) {
  if (run != m_running.get()) return;
  m_rows.append(row);
  fillRow(int(m_rows.size() - 1), row);
}

void TFolderStatistic::fillRow(int tableRow, const folders::FillRow& row) {
  if (tableRow >= m_table->rowCount()) m_table->setRowCount(tableRow + 1);
  const QLocale locale;  // the program's locale: the user's decimal separator
  const QColor background = tableRow % 2 == 0 ? QColor(0xD0, 0xE0, 0xFF) : QColor(0xEE, 0xEE, 0xEE);
  const QString cells[4] = {row.name, folders::fillSizeText(row.bytes, locale),
                            row.isFolderItself ? QString() : QString::number(row.files),
                            row.isFolderItself ? QString() : QString::number(row.folders)};
  for (int col = 0; col < 4; ++col) {
    auto* item = new QTableWidgetItem(cells[col]);
    item->setBackground(background);
    item->setForeground(col == 1 ? QColor(0, 0, 0xFF) : QColor(Qt::black));
    item->setTextAlignment(Qt::AlignVCenter | (col == 0 ? Qt::AlignLeft : Qt::AlignRight));
    item->setFlags(Qt::ItemIsEnabled);
    m_table->setItem(tableRow, col, item);
  }
}

void TFolderStatistic::finished(const Run* run, bool cancelled) {
  if (run != m_running.get()) return;
  m_running.reset();
  m_abort->setEnabled(false);
  m_statusProgress->clear();
  if (!cancelled) fillPie();  // an aborted computation leaves the pie empty
  emit computationEnded(cancelled);
}

void TFolderStatistic::fillPie() {
  m_pie->clear();
  QList<folders::PieSlice> slices = folders::fillSlices(m_rows, text(kContext, "Others"));
  // The pie runs from the largest slice to the smallest; each keeps its colour.
  std::stable_sort(slices.begin(), slices.end(),
                   [](const folders::PieSlice& a, const folders::PieSlice& b) { return a.megabytes > b.megabytes; });
  const QList<folders::Rgb> palette = folders::fillPalette(m_rows.size(), m_family);
  for (const folders::PieSlice& s : slices) {
    QPieSlice* slice = m_pie->append(s.label, s.megabytes);
    const folders::Rgb c = palette.value(s.colour);
    slice->setBrush(QColor(c.red, c.green, c.blue));
  }
  const double sum = m_pie->sum();
  for (QPieSlice* slice : m_pie->slices()) {
    const QString percent =
        sum > 0 ? QLocale().toString(slice->percentage() * 100, 'f', 1) + QStringLiteral(" %") : QStringLiteral("0 %");
    slice->setLabel(slice->label() + QStringLiteral("  ") + percent);
    slice->setLabelVisible(slice->percentage() >= 0.02);
  }
}

}  // namespace vantorim::folders_gui

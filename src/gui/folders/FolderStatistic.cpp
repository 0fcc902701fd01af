/*
 * Shows how a folder's content is spread over its subfolders, as a pie chart and a table, computed
 * on a background thread and compared with the folder's last stored scan. setActFolder leads to
 * start, which cancels any running computation, resets the view and launches a QThread around
 * computeFillLevels. The thread posts progress, rows and the end back through queued invokeMethod
 * calls to rowStarted, rowDone and finished on the GUI thread, each tagged with its run's key; a
 * key other than m_running's is dropped. Only a complete run sets m_compared and brings the change
 * column, removed folders, the since line and the pie. layoutBox sizes chart, table and columns
 * from the viewport width.
 */
#include "gui/folders/FolderStatistic.h"

#include "core/platform/NativePath.h"

#include <algorithm>

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QCursor>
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
#include <QToolTip>
#include <QVBoxLayout>

namespace vantorim::folders_gui {

namespace {
const char* kContext = "TFolderStatistic";
// Each table row is kRowHeight + 1 = 17 pixels high; layoutBox and the scroll step use the same
// figure.
constexpr int kRowHeight = 16;
constexpr int kColumns = 5;  // name, content, files, folders, change since the last scan
constexpr int kChangeColumn = 4;
}  // namespace

// One computation: its cancel flag lives as long as the worker needs it.
struct TFolderStatistic::Run {
  // Set by abort, start and the destructor on the GUI thread, and read by the computation through
  // hooks.cancel and once more after computeFillLevels returns.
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
  // One scroll step of 17 pixels moves by exactly one table row.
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

  // What changed since the folder's last scan, and the filter for what grew.
  m_sinceLabel = new QLabel(m_content);
  m_sinceLabel->setWordWrap(true);
  m_sinceLabel->setContentsMargins(3, 2, 3, 2);
  // Stays hidden until showSince has a line to show.
  m_sinceLabel->hide();
  inner->addWidget(m_sinceLabel);
  m_grownOnly = new QCheckBox(m_content);
  m_grownOnly->setEnabled(false);
  // While rows are still arriving they go straight into the table, so a toggle then does nothing;
  // the filter takes effect at the next fillTable.
  connect(m_grownOnly, &QCheckBox::toggled, this, [this] {
    if (!computing()) fillTable();
  });
  inner->addWidget(m_grownOnly);

  // Starts with one empty row; fillTable never shrinks the table below one.
  m_table = new QTableWidget(1, kColumns, m_content);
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
  // Lets eventFilter re-run layoutBox whenever the viewport changes size, such as when the
  // vertical scroll bar appears.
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
  // Each thread's function captures this, so every thread still listed is waited for before the
  // widget goes away.
  if (m_running) m_running->cancel = true;
  for (QThread* t : std::as_const(m_threads)) t->wait();
  qDeleteAll(m_threads);
}

void TFolderStatistic::applyLanguage() {
  m_table->setHorizontalHeaderLabels({text(kContext, "Folder Name"), text(kContext, "Content"),
                                      text(kContext, "Files"), text(kContext, "Folders"),
                                      text(kContext, "Change")});
  m_grownOnly->setText(text(kContext, "Only what grew or is new"));
  m_chart->chart()->setTitle(text(kContext, "Directory Fill Level"));
  m_abort->setToolTip(text(kContext, "Abort"));
  m_abort->setAccessibleName(m_abort->toolTip());
  // Row texts carry the language's decimal separator.
  if (computing()) {
    // Refilling row by row keeps the partial table without applying a filter or appending removed
    // folders.
    for (qsizetype i = 0; i < m_rows.size(); ++i) fillRow(int(i), m_rows[i]);
  } else {
    fillTable();
    if (m_compared) fillPie();  // only a complete computation has a pie
  }
  showSince();
}

QString TFolderStatistic::deltaTip(const std::optional<common::ScanDelta>& delta) const {
  // No tip for a row without a change or when there was no earlier scan to compare with.
  if (!delta || !m_since.earlierFound) return {};
  const QString when = m_since.earlier.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
  const QString size = common::signedSizeText(delta->bytes, QLocale());
  return delta->isNew ? text(kContext, "%1 since %2 (new)").arg(size, when)
                      : text(kContext, "%1 since %2").arg(size, when);
}

void TFolderStatistic::showSince() {
  QString line;
  if (m_compared) {
    // Cases: an earlier scan found gives its date; no earlier scan and no read error gives the
    // first-scan note; a read error replaces either line; a scan that could not be stored adds a
    // second line. Either error turns the label red.
    if (m_since.earlierFound)
      line = text(kContext, "Changes since the last scan on %1")
                 .arg(m_since.earlier.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    else if (!m_since.readFailed)
      line = text(kContext, "First scan of this folder: the next one shows what changed.");
    if (m_since.readFailed)
      line = text(kContext, "The last scan of this folder cannot be read: %1").arg(m_since.error);
    else if (!m_since.stored)
      line += QLatin1Char('\n') + text(kContext, "This scan cannot be kept for the next comparison: %1").arg(m_since.error);
  }
  m_sinceLabel->setText(line);
  m_sinceLabel->setVisible(!line.isEmpty());
  m_sinceLabel->setStyleSheet(m_compared && (m_since.readFailed || !m_since.stored) ? QStringLiteral("color: #B00000;")
                                                                                    : QString());
  // The grown-only filter only means something once there is an earlier scan to compare with.
  m_grownOnly->setEnabled(m_compared && m_since.earlierFound);
  m_grownOnly->setToolTip(m_grownOnly->isEnabled() ? QString()
                                                   : text(kContext, "Needs an earlier scan of the folder to compare with."));
}

void TFolderStatistic::fillTable() {
  // Filtering needs all three: the box checked, a complete comparison and an earlier scan.
  const bool filter = m_grownOnly->isChecked() && m_compared && m_since.earlierFound;
  QList<const folders::FillRow*> shown;
  for (const folders::FillRow& row : std::as_const(m_rows))
    if (!filter || folders::grewSince(row)) shown.append(&row);
  m_table->clearContents();
  // Removed folders follow the present ones, but only without the filter. Example: 5 rows, 2 of
  // them grown, 3 removed folders: filtered the table has 2 rows, unfiltered 8.
  const qsizetype gone = filter ? 0 : m_since.gone.size();
  m_table->setRowCount(int(std::max<qsizetype>(1, shown.size() + (m_compared ? gone : 0))));
  for (qsizetype i = 0; i < shown.size(); ++i) fillRow(int(i), *shown[i]);
  if (m_compared)
    for (qsizetype i = 0; i < gone; ++i) fillRow(int(shown.size() + i), m_since.gone[i], true);
  layoutBox();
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
  // The chart is 1.15 times as high as the box is wide.
  m_chart->setFixedHeight(int(width * 1.15));
  const int rows = m_table->rowCount() + 1;
  // The extra row is the header; every row, header included, counts 17 pixels, plus 5.
  m_table->setFixedHeight(rows * (kRowHeight + 1) + 5);
  // The columns share the width beside the box's scroll bar: the first three
  // by their parts, the last takes the rest. (A stretched last column keeps its
  // first width when the bar appears, and ends under the bar.)
  const int usable = std::max(0, width - 30);
  const int parts[kColumns - 1] = {30, 22, 13, 13};
  m_table->horizontalHeader()->setStretchLastSection(false);
  int used = 0;
  for (int i = 0; i < kColumns - 1; ++i) {
    m_table->setColumnWidth(i, usable * parts[i] / 100);
    used += usable * parts[i] / 100;
  }
  m_table->setColumnWidth(kColumns - 1, std::max(usable * 22 / 100, width - 2 * m_table->frameWidth() - used));
}

void TFolderStatistic::setActFolder(const QString& folder) {
  QString value = folder;
  // The trailing slash makes "C:/a" and "C:/a/" the same folder for the comparison below.
  if (!value.isEmpty() && !value.endsWith(u'/')) value += u'/';
  // The folder already held, or an empty one, only clears m_actFolder: nothing starts and a
  // running computation goes on, so passing the same folder once more starts it afresh.
  if (value.isEmpty() || value == m_actFolder) {
    m_actFolder.clear();
    return;
  }
  m_actFolder = value;
  start(value);
}

void TFolderStatistic::abort() {
  // The run's finished call still comes, marked cancelled, and that is what clears m_running.
  if (m_running) m_running->cancel = true;
  m_abort->setEnabled(false);
}

void TFolderStatistic::start(const QString& folder) {
  // The running computation stops; its late rows are recognised and dropped.
  if (m_running) m_running->cancel = true;
  // The old Run stays alive inside its own thread's function until that returns; only the new one
  // is current.
  auto run = std::make_shared<Run>();
  m_running = run;
  m_rows.clear();
  m_since = {};
  m_compared = false;
  showSince();
  m_table->clearContents();
  m_table->setRowCount(1);
  m_pie->clear();
  m_abort->setEnabled(true);
  const QFontMetrics fm(m_statusFolder->font());
  m_statusFolder->setText(fm.elidedText(platform::displayPath(folder), Qt::ElideMiddle, m_statusFolder->width()));
  m_statusFolder->setToolTip(platform::displayPath(folder));
  m_statusProgress->setText(text(kContext, "Read in directory names"));
  layoutBox();

  // The raw pointer is the run's identity in every posted call; the rows and results travel by
  // value.
  const Run* key = run.get();
  QThread* thread = QThread::create([this, run, key, folder] {
    common::RunHooks hooks;
    hooks.cancel = &run->cancel;
    // Progress in rows: the row being read is the next after those done.
    hooks.onProgress = [this, key](qsizetype done, qsizetype count) {
      // done equal to count means no row is being read, so nothing is posted; done 3 of 10 shows
      // "[4 of 10]".
      if (done >= count) return;
      QMetaObject::invokeMethod(this, [this, key, done, count] { rowStarted(key, done, count); }, Qt::QueuedConnection);
    };
    const auto onRow = [this, key](const folders::FillRow& row) {
      QMetaObject::invokeMethod(this, [this, key, row] { rowDone(key, row); }, Qt::QueuedConnection);
    };
    folders::FillResult result = folders::computeFillLevels(folder, hooks, onRow);
    // A cancel that lands just after computeFillLevels returns still counts, so that scan is
    // neither compared nor kept.
    const bool cancelled = result.cancelled || run->cancel.load();
    // Only a complete scan is compared with the last one and kept in its place.
    folders::FillSince since;
    if (!cancelled) since = folders::compareWithLastScan(folder, result.rows);
    QMetaObject::invokeMethod(
        this, [this, key, cancelled, rows = std::move(result.rows), since] { finished(key, cancelled, rows, since); },
        Qt::QueuedConnection);
  });
  m_threads.append(thread);
  // Runs on the GUI thread, since this is the connection's context, so m_threads is only touched
  // there.
  connect(thread, &QThread::finished, this, [this, thread] {
    m_threads.removeOne(thread);
    thread->deleteLater();
  });
  thread->start(QThread::LowPriority);
}

void TFolderStatistic::rowStarted(const Run* run, qsizetype index, qsizetype count) {
  if (run != m_running.get()) return;
  // The table grows to the full row count as soon as the count is known, so the box's height does
  // not change with each row.
  if (m_table->rowCount() < count) {
    m_table->setRowCount(int(count));
    layoutBox();
  }
  m_statusProgress->setText(text(kContext, "Read in directory data [%1 of %2] ...").arg(index + 1).arg(count));
}

void TFolderStatistic::rowDone(const Run* run, const folders::FillRow& row) {
  if (run != m_running.get()) return;
  // Rows are posted in the order they are read, so m_rows and the table rows keep the same order.
  m_rows.append(row);
  fillRow(int(m_rows.size() - 1), row);
}

void TFolderStatistic::fillRow(int tableRow, const folders::FillRow& row, bool gone) {
  // Grows the table when rows outrun the count set so far.
  if (tableRow >= m_table->rowCount()) m_table->setRowCount(tableRow + 1);
  const QLocale locale;  // the program's locale: the user's decimal separator
  const QColor background = tableRow % 2 == 0 ? QColor(0xD0, 0xE0, 0xFF) : QColor(0xEE, 0xEE, 0xEE);
  // A first scan shows no change at all (not zero); a folder removed since shows only its change.
  const QString change = row.delta ? common::signedSizeText(row.delta->bytes, locale) : QString();
  const QString name = platform::displayPath(row.name);
  const QString cells[kColumns] = {
      gone ? text(kContext, "%1 (removed)").arg(name) : row.delta && row.delta->isNew ? text(kContext, "%1 (new)").arg(name) : name,
      gone ? QString() : folders::fillSizeText(row.bytes, locale),
      gone || row.isFolderItself ? QString() : QString::number(row.files),
      gone || row.isFolderItself ? QString() : QString::number(row.folders), change};
  const QString tip = deltaTip(row.delta);
  for (int col = 0; col < kColumns; ++col) {
    auto* item = new QTableWidgetItem(cells[col]);
    item->setBackground(background);
    QColor ink = gone ? QColor(0x60, 0x60, 0x60) : col == 1 ? QColor(0, 0, 0xFF) : QColor(Qt::black);
    // Green for growth, red for shrinkage; a zero change keeps the plain ink.
    if (col == kChangeColumn && row.delta && row.delta->bytes != 0)
      ink = row.delta->bytes > 0 ? QColor(0x00, 0x70, 0x00) : QColor(0xB0, 0x00, 0x00);
    item->setForeground(ink);
    if (gone) {
      QFont italic = item->font();
      italic.setItalic(true);
      item->setFont(italic);
    }
    item->setTextAlignment(Qt::AlignVCenter | (col == 0 ? Qt::AlignLeft : Qt::AlignRight));
    item->setFlags(Qt::ItemIsEnabled);
    if (!tip.isEmpty()) item->setToolTip(tip);
    m_table->setItem(tableRow, col, item);
  }
}

void TFolderStatistic::finished(const Run* run, bool cancelled, const QList<folders::FillRow>& rows,
                                const folders::FillSince& since) {
  // A superseded run's end is ignored: its thread finishes but leaves the view alone.
  if (run != m_running.get()) return;
  m_running.reset();
  m_abort->setEnabled(false);
  m_statusProgress->clear();
  // A cancelled run keeps the rows already shown, with no comparison and no pie.
  if (!cancelled) {
    // The same rows, now with their changes since the last scan.
    m_rows = rows;
    m_since = since;
    m_compared = true;
    showSince();
    fillTable();
    fillPie();  // an aborted computation leaves the pie empty
  }
  // Sent for every run that is still current, cancelled or not.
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
    QPieSlice* slice = m_pie->append(platform::displayPath(s.label), s.megabytes);
    // A colour index outside the palette gives a default-constructed Rgb from value rather than an
    // out-of-range read.
    const folders::Rgb c = palette.value(s.colour);
    slice->setBrush(QColor(c.red, c.green, c.blue));
    // The change since the last scan shows when the pointer rests on the slice.
    const QString tip = deltaTip(s.delta);
    // The tip is kept on the slice before the percentage is added to its label, so it names the
    // slice without it.
    slice->setProperty("tip", tip.isEmpty() ? QString() : slice->label() + QLatin1Char('\n') + tip);
    connect(slice, &QPieSlice::hovered, this, [this, slice](bool on) {
      const QString t = slice->property("tip").toString();
      if (on && !t.isEmpty()) QToolTip::showText(QCursor::pos(), t, m_chart);
      else QToolTip::hideText();
    });
  }
  const double sum = m_pie->sum();
  for (QPieSlice* slice : m_pie->slices()) {
    const QString percent =
        sum > 0 ? QLocale().toString(slice->percentage() * 100, 'f', 1) + QStringLiteral(" %") : QStringLiteral("0 %");
    slice->setLabel(slice->label() + QStringLiteral("  ") + percent);
    // Slices under 2 % keep their label only in the legend, so small slices do not crowd the
    // chart.
    slice->setLabelVisible(slice->percentage() >= 0.02);
  }
}

}  // namespace vantorim::folders_gui

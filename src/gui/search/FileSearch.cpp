#include "gui/search/FileSearch.h"

#include "core/common/FileHelpers.h"
#include "gui/common/DialogService.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/common/GuiHelpers.h"
#include "gui/common/ProgressBars.h"
#include "gui/common/UpDownLong.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantorim::search {

namespace pl = common::panel_layout;
using common::PanelKit;

namespace {
constexpr char kContext[] = "TFileSearch";
constexpr int kProgressInterval = 100;  // ms between status updates while searching

QGridLayout* columnGrid(QWidget* w) {
  auto* g = new QGridLayout(w);
  g->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  g->setSpacing(pl::kSpacing);
  return g;
}
}  // namespace

TFileSearch::TFileSearch(QWidget* parent) : QWidget(parent), m_kit(m_captions, kContext, [this] { return language(); }) {
  setObjectName(QStringLiteral("FileSearch01"));
  // The columns scroll when the window is smaller than they need in a wide font.
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget(scroll);
  scroll->setWidget(inner);
  frame->addWidget(scroll);
  m_inner = inner;
  auto* outer = new QHBoxLayout(inner);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(pl::kSpacing);
  outer->addWidget(buildNameColumn(), 1);
  outer->addWidget(buildDateColumn(), 1);
  outer->addWidget(buildMiscColumn(), 1);

  m_engine.Threaded = true;
  m_engine.ThreadPriority = QThread::NormalPriority;
  // The result list shows name, folder, size and date: the attribute bits of
  // the matches are not read.
  m_engine.DetailAttributes = false;
  // The worker only notes the folder; the status bar shows it on the UI thread.
  m_engine.OnFolderChange = [this](TFindFile&, const QString& folder, TFolderIgnore&) {
    QMutexLocker lock(&m_folderMutex);
    m_currentFolder = folder;
  };
  connect(&m_engine, &TFindFile::searchBegin, this, &TFileSearch::searchBegun);
  connect(&m_engine, &TFindFile::filesFound, this, [this](const QList<TFileInfo>& batch) {
    if (m_results) m_results->addFound(batch);
  });
  connect(&m_engine, &TFindFile::searchFinished, this, &TFileSearch::searchFinished);
  m_progress.setInterval(kProgressInterval);
  connect(&m_progress, &QTimer::timeout, this, &TFileSearch::showProgress);
  applyLanguage();
}

TFileSearch::~TFileSearch() { m_engine.Abort(); }

// ---------------------------------------------------------------- building

QWidget* TFileSearch::buildNameColumn() {
  auto* box = new QGroupBox(m_inner);
  m_kit.caption(box, "Name And Location");
  auto* g = columnGrid(box);
  g->addWidget(m_kit.label(box, "Filename"), 0, 0, 1, 2);
  c.fileName = m_kit.edit(box, "Names to look for, several separated by \";\" (for example *.txt;*.doc)");
  c.fileName->setObjectName(QStringLiteral("EditFileName"));
  g->addWidget(c.fileName, 1, 0, 1, 3);
  g->addWidget(m_kit.label(box, "Containing Text"), 2, 0);
  c.caseSensitive = new QCheckBox(box);
  c.caseSensitive->setStyleSheet(QStringLiteral("QCheckBox { color: blue; }"));
  m_kit.caption(c.caseSensitive, "Case Sensitive");
  g->addWidget(c.caseSensitive, 2, 1, 1, 2, Qt::AlignRight);
  c.containedText = m_kit.edit(box, "Text the files must contain");
  g->addWidget(c.containedText, 3, 0, 1, 3);
  g->addWidget(m_kit.label(box, "Location To Search"), 4, 0, 1, 2);
  c.location = new QLineEdit(box);
  c.location->setReadOnly(true);
  c.location->setText(QStringLiteral("/"));
  m_kit.hint(c.location, "Folder to search");
  c.locationButton = new QToolButton(box);
  c.locationButton->setText(QStringLiteral("..."));
  m_kit.hint(c.locationButton, "Select Directory");
  connect(c.locationButton, &QToolButton::clicked, this, &TFileSearch::chooseLocation);
  g->addWidget(c.location, 5, 0, 1, 2);
  g->addWidget(c.locationButton, 5, 2);
  c.recursive = new QCheckBox(box);
  m_kit.caption(c.recursive, "Search Directories Recursive");
  g->addWidget(c.recursive, 6, 0, 1, 3);
  g->setRowStretch(7, 1);
  g->addWidget(buildButtons(), 8, 0, 1, 3);
  g->setColumnStretch(0, 1);
  return box;
}

QWidget* TFileSearch::buildDateColumn() {
  auto* box = new QGroupBox(m_inner);
  m_kit.caption(box, "Date");
  auto* g = columnGrid(box);
  c.timeKind = m_kit.radioGroup(box, "Find Files", {"Created", "Modified", "Accessed"}, 3);
  g->addWidget(c.timeKind, 0, 0, 1, 2);
  const QDate today = QDate::currentDate();
  const auto pair = [&](int row, QCheckBox*& check, const char* caption, QWidget* picker) {
    check = new QCheckBox(box);
    m_kit.caption(check, caption);
    picker->setEnabled(false);
    connect(check, &QCheckBox::toggled, picker, &QWidget::setEnabled);
    g->addWidget(check, row, 0);
    g->addWidget(picker, row, 1);
  };
  c.afterDateEdit = new QDateEdit(today, box);
  c.afterDateEdit->setCalendarPopup(true);
  c.afterTimeEdit = new QTimeEdit(QTime(0, 0), box);
  c.beforeDateEdit = new QDateEdit(today, box);
  c.beforeDateEdit->setCalendarPopup(true);
  c.beforeTimeEdit = new QTimeEdit(QTime(23, 59, 59), box);
  c.beforeTimeEdit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  c.afterTimeEdit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  pair(1, c.afterDate, "After Date", c.afterDateEdit);
  pair(2, c.afterTime, "After Time", c.afterTimeEdit);
  pair(3, c.beforeDate, "Before Date", c.beforeDateEdit);
  pair(4, c.beforeTime, "Before Time", c.beforeTimeEdit);
  g->setRowStretch(5, 1);
  g->setColumnStretch(1, 1);
  return box;
}

QWidget* TFileSearch::buildMiscColumn() {
  auto* box = new QGroupBox(m_inner);
  m_kit.caption(box, "Miscellaneous");
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  v->setSpacing(pl::kSpacing);
  auto* attrs = new QGroupBox(box);
  m_kit.caption(attrs, "Attributes");
  auto* ag = new QGridLayout(attrs);
  ag->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  ag->setSpacing(pl::kRadioSpacing);
  const auto attr = [&](QCheckBox*& check, const char* caption, int row, int col) {
    check = new QCheckBox(attrs);
    m_kit.caption(check, caption);
    ag->addWidget(check, row, col);
  };
  attr(c.readOnly, "Readonly", 0, 0);
  attr(c.archive, "Archive", 0, 1);
  attr(c.hidden, "Hidden", 1, 0);
  attr(c.system, "System", 1, 1);
  attr(c.directory, "Directory", 2, 0);
  c.directory->setChecked(true);
  c.exactMatch = new QCheckBox(attrs);
  m_kit.caption(c.exactMatch, "Attributes Must Exactly Match");
  ag->addWidget(c.exactMatch, 3, 0, 1, 2);
  v->addWidget(attrs);
  auto* size = new QGroupBox(box);
  m_kit.caption(size, "Size");
  auto* sg = new QGridLayout(size);
  sg->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  sg->setSpacing(pl::kRadioSpacing);
  const auto number = [&](int row, const char* caption, QLineEdit*& edit, common::TUpDownLong*& ud) {
    sg->addWidget(m_kit.label(size, caption), row, 0);
    const PanelKit::NumberField f = m_kit.numberField(size, 0, 2147483647, 0, false);
    edit = f.edit;
    ud = f.upDown;
    const QFontMetrics fm(edit->font());
    edit->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("0000000")));
    sg->addWidget(f.row, row, 1);
    auto* kb = new QLabel(QStringLiteral("KB"), size);
    sg->addWidget(kb, row, 2);
  };
  number(0, "At Least", c.minSize, c.minSizeUpDown);
  number(1, "At Most", c.maxSize, c.maxSizeUpDown);
  sg->setColumnStretch(1, 1);
  v->addWidget(size);
  v->addStretch(1);
  return box;
}

QWidget* TFileSearch::buildButtons() {
  auto* w = new QWidget(m_inner);
  auto* v = new QHBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(pl::kSpacing);
  c.find = new QPushButton(w);
  c.find->setObjectName(QStringLiteral("ButtonFind"));
  c.find->setIcon(common::themeIcon({"edit-find", "system-search"}));
  m_kit.caption(c.find, "Find");
  c.stop = new QPushButton(w);
  c.stop->setObjectName(QStringLiteral("ButtonStop"));
  c.stop->setIcon(common::themeIcon({"process-stop", "media-playback-stop"}));
  m_kit.caption(c.stop, "Stop");
  c.stop->setEnabled(false);
  c.marquee = new common::TMarqueeProgressBar(w);
  c.marquee->setFixedHeight(12);
  // The bar keeps its room while hidden, so the buttons stay where they are
  // when a search starts and a click meant for Stop lands on Stop.
  QSizePolicy keep = c.marquee->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  c.marquee->setSizePolicy(keep);
  c.marquee->setVisible(false);
  v->addWidget(c.find);
  v->addWidget(c.stop);
  v->addWidget(c.marquee, 1);
  connect(c.find, &QPushButton::clicked, this, &TFileSearch::StartSearch);
  connect(c.stop, &QPushButton::clicked, this, &TFileSearch::StopSearch);
  return w;
}

void TFileSearch::applyLanguage() { m_captions.apply(); }

// ---------------------------------------------------------------- operations

void TFileSearch::chooseLocation() {
  QString folder = c.location->text();
  if (!common::DriveReady(folder)) {
    c.location->setText(QStringLiteral("/"));
    return;
  }
  if (!QFileInfo(folder).isDir()) folder = common::NearestExistingFolder(folder);
  const int result = common::LangSelectDirectory(folder, tr2("Select Directory"),
                                                 tr2("Please select the directory to be scanned:"), language());
  if (result != common::mrOk || folder.isEmpty()) return;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  c.location->setText(folder);
}

SearchFormValues TFileSearch::formValues() const {
  SearchFormValues f;
  f.fileName = c.fileName->text();
  f.containedText = c.containedText->text();
  f.caseSensitive = c.caseSensitive->isChecked();
  f.location = c.location->text();
  f.recursive = c.recursive->isChecked();
  f.timeKind = static_cast<SearchTimeKind>(PanelKit::radioIndex(c.timeKind));
  if (c.afterDate->isChecked()) f.afterDate = c.afterDateEdit->date();
  if (c.afterTime->isChecked()) f.afterTime = c.afterTimeEdit->time();
  if (c.beforeDate->isChecked()) f.beforeDate = c.beforeDateEdit->date();
  if (c.beforeTime->isChecked()) f.beforeTime = c.beforeTimeEdit->time();
  f.readOnly = c.readOnly->isChecked();
  f.archive = c.archive->isChecked();
  f.hidden = c.hidden->isChecked();
  f.system = c.system->isChecked();
  f.directory = c.directory->isChecked();
  f.exactMatch = c.exactMatch->isChecked();
  f.minKB = c.minSize->text().toLongLong();
  f.maxKB = c.maxSize->text().toLongLong();
  return f;
}

void TFileSearch::StartSearch() {
  c.find->setEnabled(false);
  c.marquee->setVisible(true);
  c.marquee->setActive(true);
  if (m_engine.Busy()) m_engine.Abort();  // returns when the worker has ended
  m_engine.Criteria = criteriaFromForm(formValues());
  c.stop->setEnabled(true);
  m_engine.Execute();
}

void TFileSearch::StopSearch() {
  if (m_engine.Busy()) m_engine.Abort();
}

void TFileSearch::searchBegun() {
  if (m_results) m_results->clearResults();
  {
    QMutexLocker lock(&m_folderMutex);
    m_currentFolder.clear();
  }
  m_started.start();
  m_progress.start();
}

void TFileSearch::showProgress() {
  QString folder;
  {
    QMutexLocker lock(&m_folderMutex);
    folder = m_currentFolder;
  }
  if (m_results && !folder.isEmpty()) m_results->setStatusText(folder);
}

QString TFileSearch::finishedText(std::uint64_t folders, int files, double seconds, bool aborted) const {
  const QLocale locale(language() == app::lgGerman ? QLocale::German : QLocale::English);
  QString text = tr2("%1 folder(s) searched and %2 file(s) found - %3 second(s)")
                     .arg(folders)
                     .arg(files)
                     .arg(locale.toString(seconds, 'f', 3));
  if (aborted) text.prepend(tr2("Search aborted - "));
  return text;
}

void TFileSearch::searchFinished(bool aborted) {
  m_progress.stop();
  const double seconds = double(m_started.isValid() ? m_started.elapsed() : 0) / 1000.0;
  if (m_results) {
    m_results->commitResults();
    m_results->setStatusText(finishedText(m_engine.FoldersSearched(), m_results->resultCount(), seconds, aborted));
    m_results->focusFirstResult();
  }
  c.stop->setEnabled(false);
  c.find->setEnabled(true);
  c.marquee->setActive(false);
  c.marquee->setVisible(false);
  emit OnSearchFinished(aborted);
}

}  // namespace vantorim::search

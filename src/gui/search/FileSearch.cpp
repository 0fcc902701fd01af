/*
 * Builds a four-column search form and runs a search in one of two ways: a file-system walk by the
 * TFindFile engine on its own thread, or a query of a saved catalog of names. Form values become
 * criteria through formValues and criteriaFromForm. Results reach the list in batches, through the
 * engine's signals or through queued calls from the query thread, and searchFinished or
 * catalogSearchFinished commits them and writes the status line. The catalog is loaded or built on
 * a worker and handed over in catalogReady; change events on its watch descriptor rerun the typed
 * query. m_catalogQueryBusy and the worker pointers keep at most one catalog query and one load or
 * build running.
 */
#include "gui/search/FileSearch.h"

#include "core/common/FileHelpers.h"
#include "core/platform/SpecialFolders.h"
#include "gui/common/DialogService.h"
#include "gui/common/ExplorerInterface.h"
#include "gui/common/GuiHelpers.h"
#include "gui/common/ProgressBars.h"
#include "gui/common/UpDownLong.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantorim::search {

namespace pl = common::panel_layout;
using common::PanelKit;

namespace {
constexpr char kContext[] = "TFileSearch";
constexpr int kProgressInterval = 100;  // ms between status updates while searching
constexpr int kEventDelay = 300;        // ms a change seen by a watch waits before the typed query runs again

// Names typed without "*" or "?" are looked for anywhere in a name.
QString typedMasks(const QString& text) {
  QStringList masks;
  // If the text splits into report and *.pdf, the result is *report*;*.pdf. When no mask comes
  // out, * matches every name.
  for (const QString& m : splitMaskList(text))
    masks << (m.contains('*') || m.contains('?') ? m : QStringLiteral("*") + m + QStringLiteral("*"));
  return masks.isEmpty() ? QStringLiteral("*") : masks.join(';');
}

QGridLayout* columnGrid(QWidget* w) {
  auto* g = new QGridLayout(w);
  g->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  g->setSpacing(pl::kSpacing);
  return g;
}
}  // namespace

// The columns are built first because the connections below dereference the controls they create.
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
  outer->addWidget(buildMetadataColumn(), 1);

  // With Threaded set, the engine walks on a worker thread and reports through the signals
  // connected below.
  m_engine.Threaded = true;
  m_engine.ThreadPriority = QThread::NormalPriority;
  // The result list shows name, folder, size and date: the attribute bits of
  // the matches are not read.
  m_engine.DetailAttributes = false;
  // The worker only notes the folder; the status bar shows it on the UI thread.
  m_engine.OnFolderChange = [this](TFindFile&, const QString& folder, TFolderIgnore&) {
    // The callback runs on the worker, so the folder is written under the same mutex that
    // showProgress reads it under.
    QMutexLocker lock(&m_folderMutex);
    m_currentFolder = folder;
  };
  connect(&m_engine, &TFindFile::searchBegin, this, &TFileSearch::searchBegun);
  // Batches are dropped while no result list is attached.
  connect(&m_engine, &TFindFile::filesFound, this, [this](const QList<TFileInfo>& batch) {
    if (m_results) m_results->addFound(batch);
  });
  connect(&m_engine, &TFindFile::searchFinished, this, &TFileSearch::searchFinished);
  m_progress.setInterval(kProgressInterval);
  connect(&m_progress, &QTimer::timeout, this, &TFileSearch::showProgress);

  // Single-shot, so several changes that restart it before it fires lead to one query.
  m_typing.setSingleShot(true);
  connect(&m_typing, &QTimer::timeout, this, &TFileSearch::searchAsYouType);
  const auto typed = [this] {
    // Typed changes query the catalog only while the instant box is ticked.
    if (c.instant->isChecked()) m_typing.start(0);
  };
  connect(c.fileName, &QLineEdit::textChanged, this, typed);
  connect(c.recursive, &QCheckBox::toggled, this, typed);
  // Whether the catalog covers the search depends on the location, so the state line is refreshed
  // too.
  connect(c.location, &QLineEdit::textChanged, this, [this, typed] {
    showCatalogState();
    typed();
  });
  // Ticking loads the catalog unless it is present or loading, queries at once, and starts the
  // one-second clock for the age text. Unticking stops the clock unless a build still uses it for
  // progress.
  connect(c.instant, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      loadCatalog();
      m_typing.start(0);
      m_catalogClock.start();
    } else if (!m_building) {
      m_catalogClock.stop();
    }
    showCatalogState();
  });
  // While building, the button raises the cancel flag the build worker polls; otherwise it starts
  // a build.
  connect(c.buildCatalog, &QPushButton::clicked, this, [this] {
    if (m_building) m_catalogCancel = true;
    else buildCatalog();
  });
  m_catalogClock.setInterval(1000);
  connect(&m_catalogClock, &QTimer::timeout, this, &TFileSearch::showCatalogState);
  // Sets every caption and tab text once the controls exist.
  applyLanguage();
}

// The workers capture this and use its members, so they are ended before those members are
// destroyed.
TFileSearch::~TFileSearch() {
  m_engine.Abort();
  stopCatalogWork();
}

// Each cancel flag is raised before its worker is joined, the query first. A worker that is only
// loading does not read the flag, so that wait lasts until the load ends.
void TFileSearch::stopCatalogWork() {
  m_queryCancel = true;
  if (m_queryWorker) {
    m_queryWorker->wait();
    delete m_queryWorker;
    m_queryWorker = nullptr;
  }
  m_catalogQueryBusy = false;
  m_catalogCancel = true;
  if (m_catalogWorker) {
    m_catalogWorker->wait();
    delete m_catalogWorker;
    m_catalogWorker = nullptr;
  }
}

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
  // Read-only, so the location changes only through chooseLocation; it starts at the root.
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
  c.instant = new QCheckBox(box);
  c.instant->setObjectName(QStringLiteral("CheckInstant"));
  m_kit.caption(c.instant, "Search As You Type From The Catalog");
  m_kit.hint(c.instant, "Names are looked up in the catalog of the location while they are typed");
  g->addWidget(c.instant, 7, 0, 1, 3);
  c.buildCatalog = new QPushButton(box);
  c.buildCatalog->setObjectName(QStringLiteral("ButtonBuildCatalog"));
  m_kit.caption(c.buildCatalog, "Build Catalog");
  m_kit.hint(c.buildCatalog, "Reads every name below the location (the home folder for \"/\") into the catalog");
  g->addWidget(c.buildCatalog, 8, 0, 1, 1, Qt::AlignLeft);
  c.catalogState = new QLabel(box);
  c.catalogState->setObjectName(QStringLiteral("LabelCatalogState"));
  c.catalogState->setWordWrap(true);
  g->addWidget(c.catalogState, 9, 0, 1, 3);
  // The empty stretch row pushes the buttons to the bottom of the column.
  g->setRowStretch(10, 1);
  g->addWidget(buildButtons(), 11, 0, 1, 3);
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
  // Each picker stays disabled until its box is ticked, and formValues takes a bound only from a
  // ticked box.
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
  // The defaults span all of today, from 00:00:00 to 23:59:59.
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
  // Directory starts ticked.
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
    // Sizes range from 0 to 2147483647 KB, and the edit is at least seven digits wide.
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

QWidget* TFileSearch::buildMetadataColumn() {
  auto* box = new QGroupBox(m_inner);
  m_kit.caption(box, "Metadata");
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(pl::kMargin, pl::kMargin, pl::kMargin, pl::kMargin);
  v->setSpacing(pl::kSpacing);
  c.metaPages = new QTabWidget(box);
  c.metaPages->setObjectName(QStringLiteral("MetadataPages"));
  v->addWidget(c.metaPages);
  // Tabs start untitled. applyLanguage names them by index, so the pages must be added as picture,
  // music, font.
  const auto page = [&](const char* name) {
    auto* w = new QWidget(c.metaPages);
    w->setObjectName(QString::fromLatin1(name));
    c.metaPages->addTab(w, QString());
    return columnGrid(w);
  };
  // A text field under its caption, across the page.
  const auto text = [&](QGridLayout* g, int row, const char* caption, const char* hint, QLineEdit*& edit) {
    QWidget* parent = g->parentWidget();
    g->addWidget(m_kit.label(parent, caption), row, 0);
    edit = m_kit.edit(parent, hint);
    g->addWidget(edit, row, 1, 1, 3);
  };
  // A range: "from" and "to" fields; an empty field is no bound.
  const auto range = [&](QGridLayout* g, int row, const char* caption, const char* hint, int digits, QLineEdit*& from,
                         QLineEdit*& to) {
    QWidget* parent = g->parentWidget();
    g->addWidget(m_kit.label(parent, caption), row, 0);
    from = m_kit.edit(parent, hint);
    to = m_kit.edit(parent, hint);
    for (QLineEdit* e : {from, to}) {
      e->setValidator(new QIntValidator(1, digits > 4 ? 999999 : 9999, e));
      e->setMinimumWidth(QFontMetrics(e->font()).horizontalAdvance(QString(digits + 1, QLatin1Char('0'))));
    }
    g->addWidget(from, row, 1);
    g->addWidget(m_kit.label(parent, "to"), row, 2);
    g->addWidget(to, row, 3);
  };

  QGridLayout* pic = page("PagePicture");
  const QDate today = QDate::currentDate();
  const auto taken = [&](int row, QCheckBox*& check, const char* caption, QDateTimeEdit*& edit, QTime time) {
    check = new QCheckBox(pic->parentWidget());
    m_kit.caption(check, caption);
    edit = new QDateTimeEdit(QDateTime(today, time), pic->parentWidget());
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    edit->setMinimumWidth(edit->sizeHint().width());  // the whole date and time stay readable
    edit->setEnabled(false);
    connect(check, &QCheckBox::toggled, edit, &QWidget::setEnabled);
    pic->addWidget(check, row, 0);
    pic->addWidget(edit, row, 1, 1, 3);
  };
  // The until edit shows whole minutes; formValues stretches the minute shown to its last
  // millisecond.
  taken(0, c.takenFrom, "Taken From", c.takenFromEdit, QTime(0, 0));
  taken(1, c.takenTo, "Taken Until", c.takenToEdit, QTime(23, 59, 59));
  text(pic, 2, "Camera", "Make or model of the camera (EXIF), a part of it is enough", c.camera);
  range(pic, 3, "Width", "Width of the picture in pixels; an empty field is no bound", 6, c.minWidth, c.maxWidth);
  range(pic, 4, "Height", "Height of the picture in pixels; an empty field is no bound", 6, c.minHeight,
        c.maxHeight);
  text(pic, 5, "Keyword", "A keyword of the picture (IPTC), a part of it is enough", c.keyword);
  text(pic, 6, "Caption", "The caption of the picture (IPTC)", c.caption);
  text(pic, 7, "By-line", "The author of the picture (IPTC by-line)", c.byLine);
  pic->setRowStretch(8, 1);
  pic->setColumnStretch(1, 1);
  pic->setColumnStretch(3, 1);

  QGridLayout* music = page("PageMusic");
  text(music, 0, "Artist", "Artist of the MP3 file (ID3 tag)", c.artist);
  text(music, 1, "Album", "Album of the MP3 file (ID3 tag)", c.album);
  text(music, 2, "Title", "Title of the MP3 file (ID3 tag)", c.title);
  text(music, 3, "Genre", "Genre of the MP3 file (ID3 tag)", c.genre);
  range(music, 4, "Year", "Year of the MP3 file (ID3 tag); an empty field is no bound", 4, c.yearFrom, c.yearTo);
  music->setRowStretch(5, 1);
  music->setColumnStretch(1, 1);
  music->setColumnStretch(3, 1);

  QGridLayout* font = page("PageFont");
  text(font, 0, "Family", "Family name of the TrueType font, a part of it is enough", c.fontFamily);
  font->setRowStretch(1, 1);
  font->setColumnStretch(1, 1);
  font->setColumnStretch(3, 1);

  auto* note = new QLabel(box);
  note->setWordWrap(true);
  m_kit.caption(note, "Only files that carry these fields are read: JPEG and TIFF pictures, MP3 files, TrueType fonts.");
  v->addWidget(note);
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
  // The buttons call the public StartSearch and StopSearch, the same path other callers take.
  connect(c.find, &QPushButton::clicked, this, &TFileSearch::StartSearch);
  connect(c.stop, &QPushButton::clicked, this, &TFileSearch::StopSearch);
  return w;
}

// The tab indices follow the order in which the pages were added.
void TFileSearch::applyLanguage() {
  m_captions.apply();
  c.metaPages->setTabText(0, tr2("Picture"));
  c.metaPages->setTabText(1, tr2("Music"));
  c.metaPages->setTabText(2, tr2("Font"));
  // Comes after the captions are applied, so a build in progress keeps its Stop Building text.
  if (m_building) c.buildCatalog->setText(tr2("Stop Building"));
  showCatalogState();
}

// ---------------------------------------------------------------- operations

void TFileSearch::chooseLocation() {
  QString folder = c.location->text();
  // A drive that is not ready resets the location to the root. A path that is not a folder starts
  // the chooser at its nearest existing folder.
  if (!common::DriveReady(folder)) {
    c.location->setText(QStringLiteral("/"));
    return;
  }
  if (!QFileInfo(folder).isDir()) folder = common::NearestExistingFolder(folder);
  const int result = common::LangSelectDirectory(folder, tr2("Select Directory"),
                                                 tr2("Please select the directory to be scanned:"), language());
  // A cancelled or empty choice leaves the location as it was.
  if (result != common::mrOk || folder.isEmpty()) return;
  // Adds a trailing slash. Setting the text fires textChanged, which refreshes the catalog state
  // and the typed query.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  c.location->setText(folder);
}

// Takes a snapshot of the form. Dates and times are filled in only from ticked boxes and otherwise
// keep their defaults.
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
  // Empty or non-numeric text gives 0.
  f.minKB = c.minSize->text().toLongLong();
  f.maxKB = c.maxSize->text().toLongLong();
  TMetadataCriteria& m = f.metadata;
  // Trims the text; blank or non-numeric text gives 0.
  const auto number = [](const QLineEdit* e) { return e->text().trimmed().toUInt(); };
  if (c.takenFrom->isChecked()) m.TakenFrom = c.takenFromEdit->dateTime();
  if (c.takenTo->isChecked()) {
    // The minute shown reaches to its last second.
    const QDateTime to = c.takenToEdit->dateTime();
    // For example, 14:30 becomes 14:30:59.999.
    m.TakenTo = QDateTime(to.date(), QTime(to.time().hour(), to.time().minute(), 59, 999));
  }
  m.Camera = c.camera->text().trimmed();
  m.MinWidth = number(c.minWidth);
  m.MaxWidth = number(c.maxWidth);
  m.MinHeight = number(c.minHeight);
  m.MaxHeight = number(c.maxHeight);
  m.Keyword = c.keyword->text().trimmed();
  m.Caption = c.caption->text().trimmed();
  m.ByLine = c.byLine->text().trimmed();
  m.Artist = c.artist->text().trimmed();
  m.Album = c.album->text().trimmed();
  m.Title = c.title->text().trimmed();
  m.Genre = c.genre->text().trimmed();
  m.YearFrom = int(number(c.yearFrom));
  m.YearTo = int(number(c.yearTo));
  m.FontFamily = c.fontFamily->text().trimmed();
  return f;
}

void TFileSearch::StartSearch() {
  // Ignored while a catalog query runs; Stop ends that query.
  if (m_catalogQueryBusy) return;
  const TSearchCriteria criteria = criteriaFromForm(formValues());
  // The catalog serves Find only when the instant box is ticked, the catalog covers the criteria
  // and no walk is running. Otherwise a walk starts, aborting any running one first.
  if (c.instant->isChecked() && catalogCovers(criteria) && !m_engine.Busy()) {
    runCatalogSearch(criteria);
    return;
  }
  c.find->setEnabled(false);
  c.marquee->setVisible(true);
  c.marquee->setActive(true);
  if (m_engine.Busy()) m_engine.Abort();  // returns when the worker has ended
  m_engine.Criteria = criteriaFromForm(formValues());
  c.stop->setEnabled(true);
  // Results and the finish then arrive through the connected signals.
  m_engine.Execute();
}

void TFileSearch::StopSearch() {
  // A catalog query is cancelled through the flag its options point at.
  if (m_catalogQueryBusy) m_queryCancel = true;
  if (m_engine.Busy()) m_engine.Abort();
}

// Clears the list and the folder, then restarts the clock and the 100 ms status timer.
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
    // Copied under the lock and used after the lock is released.
    folder = m_currentFolder;
  }
  if (m_results && !folder.isEmpty()) m_results->setStatusText(folder);
}

QString TFileSearch::finishedText(std::uint64_t folders, int files, double seconds, bool aborted) const {
  // The locale only formats the seconds: 1.5 reads 1.500 in English and 1,500 in German.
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
  // Converts milliseconds to seconds; a clock that was never started gives 0.
  const double seconds = double(m_started.isValid() ? m_started.elapsed() : 0) / 1000.0;
  if (m_results) {
    // Results are committed before the count is read, so the status line counts every one.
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

// ---------------------------------------------------------------- catalog

bool TFileSearch::catalogCovers(const TSearchCriteria& criteria) const {
  return m_catalog && !m_catalogQueryBusy && m_catalog->covers(criteria);
}

void TFileSearch::loadCatalog() {
  // Does nothing while a catalog is present or a load or build is running.
  if (m_catalog || m_catalogWorker) return;
  m_catalogCancel = false;
  m_catalogProblem.clear();
  // Shared by the worker and the finished handler, so it lives as long as either needs it. A
  // Loaded state fills the catalog and Refused fills the reason. Any other state leaves both
  // empty, and catalogReady then gets no catalog and no problem.
  auto result = std::make_shared<std::pair<std::unique_ptr<Catalog>, QString>>();
  m_catalogWorker = QThread::create([result] {
    auto catalog = std::make_unique<Catalog>();
    QString why;
    const Catalog::LoadState state = Catalog::load(Catalog::defaultPath(), *catalog, &why);
    if (state == Catalog::LoadState::Loaded) {
      // The watch starts on the worker, before the catalog is handed over.
      catalog->watch();
      result->first = std::move(catalog);
    } else if (state == Catalog::LoadState::Refused) {
      result->second = why;
    }
  });
  // Queued, so catalogReady runs on the UI thread.
  connect(m_catalogWorker, &QThread::finished, this, [this, result] {
    const QString problem =
        result->second.isEmpty() ? QString() : tr2("The saved catalog was refused (%1); build it again.").arg(result->second);
    catalogReady(std::move(result->first), problem);
  }, Qt::QueuedConnection);
  m_catalogWorker->start(QThread::LowPriority);
  showCatalogState();
}

void TFileSearch::buildCatalog() {
  if (m_catalogWorker) return;
  QString root = c.location->text();
  // An empty location or the root builds the home folder.
  if (root.isEmpty() || root == QStringLiteral("/"))
    root = platform::specialFolderPath(platform::SpecialFolder::Home);
  m_catalogCancel = false;
  m_catalogProgress.folders = 0;
  m_catalogProgress.entries = 0;
  m_catalogProblem.clear();
  m_building = true;
  c.buildCatalog->setText(tr2("Stop Building"));
  struct Outcome {
    std::unique_ptr<Catalog> catalog;
    bool stopped = false;
    QString unreadable;
    QString notSaved;
  };
  auto result = std::make_shared<Outcome>();
  // The worker polls m_catalogCancel and writes m_catalogProgress, both members of this, which is
  // why the destructor joins it.
  m_catalogWorker = QThread::create([this, root, result] {
    auto catalog = std::make_unique<Catalog>();
    QStringList errors;
    // A failed build reports whether it was cancelled and only its first error.
    if (!catalog->build({root}, &m_catalogCancel, &m_catalogProgress, &errors)) {
      result->stopped = m_catalogCancel.load();
      result->unreadable = errors.value(0);
      return;
    }
    const platform::OpResult saved = catalog->save(Catalog::defaultPath());
    // A catalog that could not be saved is still used, and the save error is shown.
    if (!saved.ok) result->notSaved = saved.error;
    catalog->watch();
    result->catalog = std::move(catalog);
  });
  connect(m_catalogWorker, &QThread::finished, this, [this, result] {
    QString problem;
    if (result->stopped) problem = tr2("Building the catalog was stopped.");
    else if (!result->catalog) problem = tr2("The location could not be read: %1").arg(result->unreadable);
    else if (!result->notSaved.isEmpty()) problem = tr2("The catalog could not be saved: %1").arg(result->notSaved);
    catalogReady(std::move(result->catalog), problem);
  }, Qt::QueuedConnection);
  m_catalogWorker->start(QThread::LowPriority);
  // Progress is redrawn every 200 ms; catalogReady returns the clock to 1000 ms.
  m_catalogClock.start(200);
  showCatalogState();
}

void TFileSearch::catalogReady(std::unique_ptr<Catalog> catalog, const QString& problem) {
  if (m_catalogWorker) {
    m_catalogWorker->wait();
    delete m_catalogWorker;
    m_catalogWorker = nullptr;
  }
  // Read before it is cleared, to know whether this hand-over ends a build.
  const bool built = m_building;
  m_building = false;
  c.buildCatalog->setText(tr2("Build Catalog"));
  m_catalogProblem = problem;
  // With no catalog arriving, any current catalog stays in use.
  const bool arrived = catalog != nullptr;
  if (catalog) {
    // A running query holds a raw pointer to the old catalog, which the move below destroys, so it
    // is cancelled and waited for first. Its queued finish handler still runs later, deletes the
    // thread and clears the busy flag.
    if (m_catalogQueryBusy) {
      m_queryCancel = true;
      if (m_queryWorker) m_queryWorker->wait();
    }
    // The old notifier watched the old catalog's descriptor.
    delete m_watchNotifier;
    m_watchNotifier = nullptr;
    m_catalog = std::move(catalog);
    // A negative descriptor means there is no watch, so no notifier is made.
    if (m_catalog->watchDescriptor() >= 0) {
      m_watchNotifier = new QSocketNotifier(qintptr(m_catalog->watchDescriptor()), QSocketNotifier::Read, this);
      connect(m_watchNotifier, &QSocketNotifier::activated, this, &TFileSearch::catalogEvents);
    }
  }
  m_catalogClock.setInterval(1000);
  if (!c.instant->isChecked()) m_catalogClock.stop();
  // A catalog just built is used at once.
  if (built && arrived) c.instant->setChecked(true);
  if (c.instant->isChecked()) m_typing.start(0);
  showCatalogState();
}

void TFileSearch::catalogEvents() {
  if (!m_catalog || m_catalogQueryBusy) return;
  // Drains the pending events into the catalog. Unless a typed query is already pending, one runs
  // 300 ms later, so a burst of events leads to one query.
  m_catalog->takeEvents();
  if (c.instant->isChecked() && !m_typing.isActive()) m_typing.start(kEventDelay);
}

void TFileSearch::showCatalogState() {
  if (!c.catalogState) return;
  const QLocale locale(language() == app::lgGerman ? QLocale::German : QLocale::English);
  QString text;
  // Priority order: build progress, then loading, then any problem, then coverage, then the
  // catalog's age.
  if (m_building) {
    text = tr2("Building the catalog: %1 folders, %2 names")
               .arg(locale.toString(qulonglong(m_catalogProgress.folders.load())))
               .arg(locale.toString(qulonglong(m_catalogProgress.entries.load())));
  } else if (m_catalogWorker) {
    text = tr2("Reading the catalog...");
  } else if (!m_catalogProblem.isEmpty()) {
    text = m_catalogProblem;
  } else if (!m_catalog) {
    text = c.instant->isChecked() ? tr2("No catalog yet: build one of the location.") : QString();
  } else if (!m_catalog->covers(c.location->text())) {
    text = tr2("The catalog does not hold this location: build one of it.");
  } else {
    // Age in seconds since the catalog was last current, converting its nanosecond time to
    // milliseconds first.
    const qint64 age = (QDateTime::currentMSecsSinceEpoch() - m_catalog->currentAtNs() / 1000000) / 1000;
    const QString names = locale.toString(qulonglong(m_catalog->entryCount()));
    if (age < 2) {
      text = tr2("Catalog: %1 names, current").arg(names);
    } else {
      // For example, 150 s reads 2 min, 7200 s reads 2 h and 172800 s reads 2 d.
      const QString ago = age < 120      ? tr2("%1 s").arg(age)
                          : age < 7200   ? tr2("%1 min").arg(age / 60)
                          : age < 172800 ? tr2("%1 h").arg(age / 3600)
                                         : tr2("%1 d").arg(age / 86400);
      text = tr2("Catalog: %1 names, checked %2 ago").arg(names, ago);
    }
  }
  c.catalogState->setText(text);
}

void TFileSearch::searchAsYouType() {
  // Runs on the UI thread, and only when a catalog is ready and nothing else is searching.
  if (!c.instant->isChecked() || !m_catalog || m_catalogQueryBusy || m_engine.Busy()) return;
  TSearchCriteria criteria = criteriaFromForm(formValues());
  // Contained text and metadata are read from the files: Find does that on a worker.
  if (!criteria.Content.Phrase.isEmpty() || !criteria.Metadata.isEmpty()) return;
  criteria.Files.FileName = typedMasks(criteria.Files.FileName);
  if (!m_catalog->covers(criteria)) {
    showCatalogState();
    return;
  }
  QElapsedTimer timer;
  timer.start();
  if (m_results) m_results->clearResults();
  // Reaching kTypedResultLimit raises full. The query reads full as its cancel flag, so it stops
  // there.
  std::atomic<bool> full{false};
  CatalogQueryOptions options;
  options.attributes = false;  // the list shows name, folder, size and date
  options.cancel = &full;
  int count = 0;
  QList<TFileInfo> batch;
  m_catalog->query(criteria, [&](TFileInfo&& info) {
    if (count >= kTypedResultLimit) {
      full = true;
      return;
    }
    ++count;
    batch.push_back(std::move(info));
    // The list receives batches of 1024 during the query, then the remainder.
    if (batch.size() >= 1024 && m_results) {
      m_results->addFound(batch);
      batch.clear();
    }
  }, options);
  if (m_results) {
    if (!batch.isEmpty()) m_results->addFound(batch);
    m_results->commitResults();
    const QString ms = QString::number(timer.elapsed());
    // A capped count tells the user more names may exist and that Find lists them all.
    m_results->setStatusText(full ? tr2("The first %1 names found in the catalog - %2 ms; Find shows all")
                                        .arg(count)
                                        .arg(ms)
                                  : tr2("%1 name(s) found in the catalog - %2 ms").arg(count).arg(ms));
  }
  showCatalogState();
}

void TFileSearch::runCatalogSearch(const TSearchCriteria& criteria) {
  c.find->setEnabled(false);
  c.marquee->setVisible(true);
  c.marquee->setActive(true);
  c.stop->setEnabled(true);
  if (m_results) m_results->clearResults();
  m_catalogQueryBusy = true;
  m_queryCancel = false;
  // The notifier is off while the worker reads the catalog; catalogEvents also returns while the
  // busy flag is set.
  if (m_watchNotifier) m_watchNotifier->setEnabled(false);
  m_started.start();
  // Written by the worker and read by the finished handler after the worker ends: the number of
  // folders visited and whether the query was cancelled.
  auto folders = std::make_shared<std::pair<std::uint64_t, bool>>(0, false);
  // The raw pointer stays valid because catalogReady and the destructor wait for this query before
  // the catalog goes.
  Catalog* catalog = m_catalog.get();
  m_queryWorker = QThread::create([this, catalog, criteria, folders] {
    QList<TFileInfo> batch;
    // Hands the batch to the UI thread in a queued call that owns it, then starts an empty batch.
    const auto hand = [&] {
      if (batch.isEmpty()) return;
      QMetaObject::invokeMethod(this, [this, b = std::move(batch)] {
        if (m_results) m_results->addFound(b);
      }, Qt::QueuedConnection);
      batch = {};
    };
    CatalogQueryOptions options;
    options.attributes = false;
    options.cancel = &m_queryCancel;
    CatalogQueryStats stats;
    const CatalogQueryResult r = catalog->query(criteria, [&](TFileInfo&& info) {
      batch.push_back(std::move(info));
      // Batches of 256.
      if (batch.size() >= 256) hand();
    }, options, &stats);
    hand();
    folders->first = stats.foldersVisited;
    folders->second = r == CatalogQueryResult::Cancelled;
  });
  // Queued, so catalogSearchFinished runs on the UI thread.
  connect(m_queryWorker, &QThread::finished, this, [this, folders] { catalogSearchFinished(folders->second, folders->first); },
          Qt::QueuedConnection);
  m_queryWorker->start();
}

void TFileSearch::catalogSearchFinished(bool aborted, std::uint64_t folders) {
  if (m_queryWorker) {
    m_queryWorker->wait();
    delete m_queryWorker;
    m_queryWorker = nullptr;
  }
  const double seconds = double(m_started.isValid() ? m_started.elapsed() : 0) / 1000.0;
  if (m_results) {
    m_results->commitResults();
    // The same text as after a walk, marked as coming from the catalog.
    m_results->setStatusText(finishedText(folders, m_results->resultCount(), seconds, aborted) + QStringLiteral(" (") +
                             tr2("from the catalog") + QLatin1Char(')'));
    m_results->focusFirstResult();
  }
  m_catalogQueryBusy = false;
  // Events resume once the query no longer reads the catalog.
  if (m_watchNotifier) m_watchNotifier->setEnabled(true);
  c.stop->setEnabled(false);
  c.find->setEnabled(true);
  c.marquee->setActive(false);
  c.marquee->setVisible(false);
  showCatalogState();
  emit OnSearchFinished(aborted);
}

}  // namespace vantorim::search

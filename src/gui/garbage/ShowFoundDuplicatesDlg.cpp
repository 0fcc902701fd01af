/*
 * Shows duplicate groups, the files of the selected group and a picture preview, and turns the
 * user's marks into trash moves or shared-copy replacements. Both models read the caller's group
 * vector, where the marks live. The group list's current row drives selectGroup, which feeds the
 * file model and the preview. deleteMarked hides the dialog, asks through message boxes, and then
 * either hands a copy of the groups to deleteMarkedDuplicates or passes to replaceMarked, which
 * hands a copy to shareMarkedDuplicates. Both run through a local PanelRun.
 */
#include "gui/garbage/ShowFoundDuplicatesDlg.h"

#include "core/common/ErrorText.h"
#include "gui/common/SystemErrorText.h"
#include "core/platform/NativePath.h"
#include "gui/common/DialogService.h"
#include "gui/common/LangText.h"
#include "gui/garbage/DuplicateModels.h"
#include "gui/garbage/PanelRun.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vantorim::garbage::gui {

namespace {

const char* kContext = "TShowFoundDuplicatesDlg";
// Serves both as the layout margin and as the count of rings paintEvent draws, so the white
// content starts just inside the frame.
constexpr int kBorderRings = 21;  // nested rectangles of the yellow frame
constexpr int kMaxListedProblems = 10;

// The first files left alone, one line each with the reason in the window's language.
QString listedFailures(const std::vector<common::ItemFailure>& failures, common::TLanguage language) {
  // failureLines is asked for at most ten lines; with 12 failures the text is those ten lines plus
  // an ellipsis line.
  QStringList lines = common::failureLines(failures, language, kMaxListedProblems);
  if (int(failures.size()) > kMaxListedProblems) lines << "…";
  return lines.join('\n');
}

}  // namespace

const QStringList& TShowFoundDuplicatesDlg::pictureExtensions() {
  // Built once, on first call, from the formats QImageReader reports; each is lowered and given a
  // dot, so a format "PNG" becomes ".png".
  static const QStringList list = [] {
    QStringList l;
    for (const QByteArray& f : QImageReader::supportedImageFormats()) l << "." + QString::fromLatin1(f).toLower();
    return l;
  }();
  return list;
}

TShowFoundDuplicatesDlg::TShowFoundDuplicatesDlg(std::vector<DuplicateGroup>* groups, app::TLanguage language,
                                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_groups(groups),
      m_language(language),
      m_groupModel(new DuplicateGroupModel(groups, this)),
      m_fileModel(new DuplicateFileModel(groups, this)) {
  setObjectName("ShowFoundDuplicatesDlg");
  resize(692, 540);
  auto* outer = new QVBoxLayout(this);
  // Equal to the ring count, so the inner widget never covers the painted frame.
  outer->setContentsMargins(kBorderRings, kBorderRings, kBorderRings, kBorderRings);
  auto* inner = new QWidget(this);
  inner->setAutoFillBackground(true);
  QPalette white = inner->palette();
  white.setColor(QPalette::Window, Qt::white);
  inner->setPalette(white);
  outer->addWidget(inner);
  auto* v = new QVBoxLayout(inner);

  auto* top = new QHBoxLayout;
  c.groups = new QListView(inner);
  c.groups->setModel(m_groupModel);
  c.groups->setUniformItemSizes(true);
  c.groups->setEditTriggers(QAbstractItemView::NoEditTriggers);
  c.groups->setAccessibleName(text("Groups of identical files"));
  top->addWidget(c.groups, 3);
  c.preview = new QLabel(inner);
  c.preview->setAlignment(Qt::AlignCenter);
  c.preview->setAutoFillBackground(true);
  QPalette black = c.preview->palette();
  black.setColor(QPalette::Window, Qt::black);
  c.preview->setPalette(black);
  c.preview->setMinimumSize(160, 120);
  // With Ignored, the layout sizes the label without regard to its pixmap; resizeEvent then fits
  // the picture into whatever size the label got.
  c.preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  top->addWidget(c.preview, 2);
  v->addLayout(top, 3);

  c.files = new QListView(inner);
  c.files->setModel(m_fileModel);
  c.files->setUniformItemSizes(true);
  c.files->setEditTriggers(QAbstractItemView::NoEditTriggers);
  c.files->setAccessibleName(text("Files of the group"));
  v->addWidget(c.files, 2);
  c.summary = new QLabel(inner);
  v->addWidget(c.summary);

  // What happens to the marked files.
  auto* choice = new QHBoxLayout;
  c.toTrash = new QRadioButton(text("Move to the trash"), inner);
  c.toReflink = new QRadioButton(text("Replace by shared copies (reflink)"), inner);
  c.toHardLink = new QRadioButton(text("Replace by hard links"), inner);
  c.toTrash->setChecked(true);
  choice->addWidget(c.toTrash);
  choice->addWidget(c.toReflink);
  choice->addWidget(c.toHardLink);
  choice->addStretch(1);
  v->addLayout(choice);
  c.actionNote = new QLabel(inner);
  c.actionNote->setWordWrap(true);
  v->addWidget(c.actionNote);
  // Only the file system can tell whether it shares data between files.
  m_reflinks = reflinkSupportFor(*m_groups);
  c.toReflink->setEnabled(m_reflinks.ok);

  auto* buttonBar = new QWidget(this);
  buttonBar->setObjectName("buttonBar");
  buttonBar->setStyleSheet("#buttonBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 silver, stop:1 white); }");
  buttonBar->setAttribute(Qt::WA_StyledBackground);
  auto* h = new QHBoxLayout(buttonBar);
  c.mark = new QPushButton(text("Mark duplicates for deletion"), buttonBar);
  c.remove = new QPushButton(text("Delete Marked Duplicates"), buttonBar);
  c.abort = new QPushButton(text("&Abort"), buttonBar);
  h->addWidget(c.mark);
  h->addWidget(c.remove);
  h->addStretch(1);
  h->addWidget(c.abort);
  outer->addWidget(buttonBar);

  // Selecting a group row, whether by click, keys or setCurrentIndex, loads its files and preview.
  connect(c.groups->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { selectGroup(current.row()); });
  connect(c.groups, &QListView::doubleClicked, this, [this](const QModelIndex& i) { openReferenceFile(i.row()); });
  connect(m_fileModel, &DuplicateFileModel::marksChanged, this, &TShowFoundDuplicatesDlg::updateSummary);
  connect(c.mark, &QPushButton::clicked, this, &TShowFoundDuplicatesDlg::markDuplicates);
  connect(c.remove, &QPushButton::clicked, this, &TShowFoundDuplicatesDlg::deleteMarked);
  connect(c.abort, &QPushButton::clicked, this, &QDialog::reject);
  for (QRadioButton* r : {c.toTrash, c.toReflink, c.toHardLink})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on) updateAction();
    });
  // Sets the remove button's text and the note for the initial trash choice before the dialog is
  // shown.
  updateAction();

  m_groupModel->reset();
  // Setting the first row fires currentChanged, which fills the file list and preview for group 0;
  // with no groups, selectGroup is not called here.
  if (!m_groups->empty()) c.groups->setCurrentIndex(m_groupModel->index(0));
  updateSummary();
}

// The dialog owns m_picture as a raw pointer; showPreview replaces it and the destructor frees it.
TShowFoundDuplicatesDlg::~TShowFoundDuplicatesDlg() { delete m_picture; }

QString TShowFoundDuplicatesDlg::text(const char* source) const {
  return common::langText(m_language, kContext, source);
}

void TShowFoundDuplicatesDlg::selectGroup(int group) {
  // The file model is told of every index, even one out of range or an empty group; only the
  // selection sync and the preview below need a valid, non-empty group.
  m_fileModel->showGroup(group);
  if (group < 0 || group >= int(m_groups->size()) || (*m_groups)[std::size_t(group)].empty()) return;
  // Keeps the group list in step when selectGroup is called directly; when the call came from
  // currentChanged the row already matches, so no second signal follows.
  if (c.groups->currentIndex().row() != group) c.groups->setCurrentIndex(m_groupModel->index(group));
  // The preview always shows the group's first file, the same one openReferenceFile opens.
  showPreview((*m_groups)[std::size_t(group)][0].file.path);
}

void TShowFoundDuplicatesDlg::showPreview(const QString& path) {
  // Compared in lower case from the last dot, so "Holiday.JPG" matches as ".jpg". A name without a
  // dot, or an extension not in the list, drops the old picture and clears the label.
  const QString name = QFileInfo(path).fileName().toLower();
  const int dot = name.lastIndexOf('.');
  if (dot < 0 || !pictureExtensions().contains(name.mid(dot))) {
    delete m_picture;
    m_picture = nullptr;
    c.preview->clear();
    return;
  }
  QImageReader reader(path);
  // Applies the orientation stored in the file, so rotated photos appear upright.
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) return;  // a picture that cannot be loaded leaves the preview as it was
  delete m_picture;
  m_picture = new QImage(std::move(image));
  // Reuses the scaling in resizeEvent; the null event tells it to skip the base class handler.
  resizeEvent(nullptr);
}

bool TShowFoundDuplicatesDlg::previewShown() const { return m_picture != nullptr; }

void TShowFoundDuplicatesDlg::resizeEvent(QResizeEvent* event) {
  if (event) QDialog::resizeEvent(event);
  if (!m_picture) return;
  const QSize area = c.preview->size();
  QImage shown = *m_picture;
  // Only larger pictures are scaled down, keeping their proportions: 800x600 in a 400x400 label
  // becomes 400x300, while a 200x100 picture is shown at its own size.
  if (shown.width() > area.width() || shown.height() > area.height())
    shown = shown.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  c.preview->setPixmap(QPixmap::fromImage(shown));
}

void TShowFoundDuplicatesDlg::openReferenceFile(int group) {
  if (group < 0 || group >= int(m_groups->size())) return;
  // Opens the group's first file with the desktop's default handler for its type.
  QDesktopServices::openUrl(QUrl::fromLocalFile((*m_groups)[std::size_t(group)][0].file.path));
}

void TShowFoundDuplicatesDlg::markDuplicates() {
  // The marks are written into the shared groups outside the model, so the file model is refreshed
  // and the summary recounted.
  markDuplicatesForDeletion(*m_groups);
  m_fileModel->refresh();
  updateSummary();
}

QString TShowFoundDuplicatesDlg::markSummaryText() const {
  const MarkSummary s = summarizeMarks(*m_groups);
  return text("Marked: %1 file(s), %2 to be freed")
      .arg(s.files)
      .arg(QLocale(m_language == app::lgGerman ? QLocale::German : QLocale::English).formattedDataSize(s.bytes));
}

void TShowFoundDuplicatesDlg::updateSummary() { c.summary->setText(markSummaryText()); }

void TShowFoundDuplicatesDlg::setMarkedAction(MarkedAction action) {
  // A disabled choice, such as reflink on a volume without it, is ignored and the current choice
  // stays.
  QRadioButton* r = action == MarkedAction::Reflink ? c.toReflink : action == MarkedAction::HardLink ? c.toHardLink : c.toTrash;
  if (r->isEnabled()) r->setChecked(true);
}

TShowFoundDuplicatesDlg::MarkedAction TShowFoundDuplicatesDlg::markedAction() const {
  if (c.toReflink->isChecked()) return MarkedAction::Reflink;
  if (c.toHardLink->isChecked()) return MarkedAction::HardLink;
  // Trash is the answer whenever neither link choice is checked.
  return MarkedAction::Trash;
}

void TShowFoundDuplicatesDlg::updateAction() {
  const MarkedAction action = markedAction();
  c.remove->setText(action == MarkedAction::Trash ? text("Delete Marked Duplicates") : text("Replace Marked Duplicates"));
  QStringList notes;
  if (action == MarkedAction::HardLink)
    notes << text("Warning: a hard link makes the files one file under several names; a change to one then "
                  "changes all of them.");
  else if (action == MarkedAction::Reflink)
    notes << text("Each copy shares the kept file's space and stays a file of its own; undo in the history.");
  // The reason reflinks are missing is shown whatever action is chosen; the label hides itself
  // when there is nothing to say.
  if (!m_reflinks.ok)
    notes << text("Shared copies (reflink) are not available: %1")
                 .arg(common::errorText(m_reflinks, common::TLanguage(m_language)));
  c.actionNote->setText(notes.join('\n'));
  c.actionNote->setVisible(!notes.isEmpty());
}

void TShowFoundDuplicatesDlg::deleteMarked() {
  using namespace common;
  // Hidden first so the message boxes stand alone; each path below either shows the dialog again
  // or ends it with accept or reject.
  hide();
  MarkSummary s = summarizeMarks(*m_groups);
  if (s.files == 0) {
    LangMessageDlg(text("There are no marked files yet !"), mtInformation, {mbOK}, m_language);
    show();
    return;
  }
  // Link replacements have their own confirmation and result handling, so the trash questions
  // below are not asked for them.
  if (const MarkedAction action = markedAction(); action != MarkedAction::Trash) {
    replaceMarked(action);
    return;
  }
  const QString question =
      s.files == 1 ? text("Do you really want to delete the file ?") : text("Do you really want to delete the files ?");
  // Declining here closes the dialog with reject, whereas the no-marks and cancel paths bring it
  // back.
  if (LangMessageDlg(question, mtConfirmation, {mbYes, mbNo}, m_language) != mrYes) {
    reject();
    return;
  }
  // Works on a copy, so answering No below unmarks the first files only for this deletion and
  // leaves the caller's marks untouched.
  std::vector<DuplicateGroup> toDelete = *m_groups;
  if (!s.groupsWithoutKeeper.empty()) {
    // Deleting every file of a group loses that content: asked on its own,
    // with keeping the reference file as the way out.
    const int answer = LangMessageDlg(text("In %1 group(s) every file is marked, so no copy of that content would be "
                                           "left.\nDelete these last copies too ?\n\nYes: delete them, No: keep the "
                                           "first file of each such group, Cancel: delete nothing.")
                                          .arg(s.groupsWithoutKeeper.size()),
                                      mtWarning, {mbYes, mbNo, mbCancel}, m_language);
    // Cancel, Abort or closing the box without a button all mean deleting nothing, and the dialog
    // comes back.
    if (answer == mrCancel || answer == mrAbort || answer == mrNone) {
      show();
      return;
    }
    if (answer == mrNo)
      for (std::size_t gi : s.groupsWithoutKeeper) toDelete[gi][0].marked = false;
  }

  QApplication::setOverrideCursor(Qt::WaitCursor);
  // No tick is passed and nothing here calls cancel, so the run goes to its end under the wait
  // cursor. run blocks until the work is done, and that lets the lambda capture locals by
  // reference.
  PanelRun run;
  const common::RunHooks hooks = run.hooks();
  run.run([&] { m_outcome = deleteMarkedDuplicates(toDelete, hooks); }, {});
  QApplication::restoreOverrideCursor();
  // The report appears only when files were left in place; a run with nothing skipped closes
  // without a message.
  if (!m_outcome.skipped.empty()) {
    LangMessageDlg(text("%1 file(s) moved to the trash, %2 file(s) left in place:")
                           .arg(m_outcome.trashed.size())
                           .arg(m_outcome.skipped.size()) +
                       "\n" + listedFailures(m_outcome.skipped, m_language),
                   mtWarning, {mbOK}, m_language);
  }
  // Emitted after every run that got this far, even one that left every file in place.
  emit filesDeleted();
  accept();
}

void TShowFoundDuplicatesDlg::replaceMarked(MarkedAction action) {
  using namespace common;
  const bool links = action == MarkedAction::HardLink;
  const QString question =
      links ? text("Do you really want to replace the marked files by hard links to the kept file of their group ?\n\n"
                   "Warning: the files are then one file under several names; a change to one changes all of them.")
            : text("Do you really want to replace the marked files by shared copies (reflinks) of the kept file of "
                   "their group ?");
  // Hard links get a warning box because a change to one file then changes all of them; declining
  // brings the dialog back instead of closing it.
  if (LangMessageDlg(question, links ? mtWarning : mtConfirmation, {mbYes, mbNo}, m_language) != mrYes) {
    show();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  PanelRun run;
  const RunHooks hooks = run.hooks();
  // A copy, as in deletion, so the caller's groups are only read.
  const std::vector<DuplicateGroup> groups = *m_groups;
  run.run([&] { m_shared = shareMarkedDuplicates(groups, links ? platform::ShareKind::HardLink : platform::ShareKind::Reflink, hooks); },
          {});
  QApplication::restoreOverrideCursor();
  // A refusal from the engine or from its journal means nothing was replaced. The engine's reason
  // wins when both are set, and the dialog comes back for another choice.
  if (m_shared.refused || m_shared.journal.refused) {
    LangMessageDlg(text("Nothing was replaced: %1").arg(m_shared.refused ? m_shared.refusal : m_shared.journal.error),
                   mtError, {mbOK}, m_language);
    show();
    return;
  }
  if (!m_shared.skipped.empty()) {
    LangMessageDlg(text("%1 file(s) replaced, %2 file(s) left as they were:")
                           .arg(m_shared.replaced.size())
                           .arg(m_shared.skipped.size()) +
                       "\n" + listedFailures(m_shared.skipped, m_language),
                   mtWarning, {mbOK}, m_language);
  }
  emit filesDeleted();
  accept();
}

void TShowFoundDuplicatesDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  for (int i = 0; i < kBorderRings; ++i) {
    // Each ring is 6 darker than the one outside it, from pure yellow at the edge to (135,135,0)
    // at i = 20.
    p.setPen(QColor(255 - 6 * i, 255 - 6 * i, 0));
    // Each ring is one pixel further in on every side; the extra -1 is there because drawRect's
    // outline covers one pixel past the rectangle's width and height.
    p.drawRect(rect().adjusted(i, i, -i - 1, -i - 1));
  }
}

void TShowFoundDuplicatesDlg::mousePressEvent(QMouseEvent* event) {
  // The frameless window has no title bar, so a press records where the cursor sits relative to
  // the window's corner.
  m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QDialog::mousePressEvent(event);
}

void TShowFoundDuplicatesDlg::mouseMoveEvent(QMouseEvent* event) {
  // While the left button is held, the window follows the cursor and keeps that offset, so it does
  // not jump.
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - m_dragOffset);
  QDialog::mouseMoveEvent(event);
}

}  // namespace vantorim::garbage::gui

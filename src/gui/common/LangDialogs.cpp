/*
 * Builds the program's own dialogs as QDialog subclasses, and the QtDialogService that runs them
 * modally. The message box is laid out by hand in units of the font's average character size; the
 * others are an input line, a name-conflict question and a folder tree. Captions and titles come
 * from langText in the caller's language, so a box can speak another language than the program.
 * Each dialog ends through done() with one of the mr* results. The service methods create the form
 * on the stack over the active window, exec it and turn the result into their return value and out
 * parameters.
 */
#include "gui/common/LangDialogs.h"

#include "gui/common/LangText.h"
#include "gui/common/PaintGradient.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeView>

#include <cmath>

namespace vantorim::common {

namespace {

// Translation context for every text of these dialogs; it must match the context in the
// QT_TRANSLATE_NOOP markers below, or the translation files give no hit.
constexpr const char* kContext = "LangDialogs";

// Set as the buttons' object names, in TMsgDlgBtn order like the captions, so a button can be
// found by name.
constexpr const char* kButtonNames[kButtonCount] = {"Yes",   "No",  "OK",      "Cancel",
                                                     "Abort", "Retry", "Ignore", "All",
                                                     "NoToAll", "YesToAll", "Help"};
// English captions; the other languages come from the translation files.
constexpr const char* kButtonCaptions[kButtonCount] = {
    QT_TRANSLATE_NOOP("LangDialogs", "&Yes"),       QT_TRANSLATE_NOOP("LangDialogs", "&No"),
    QT_TRANSLATE_NOOP("LangDialogs", "OK"),         QT_TRANSLATE_NOOP("LangDialogs", "Abort"),
    QT_TRANSLATE_NOOP("LangDialogs", "&Abort"),     QT_TRANSLATE_NOOP("LangDialogs", "&Retry"),
    QT_TRANSLATE_NOOP("LangDialogs", "&Ignore"),    QT_TRANSLATE_NOOP("LangDialogs", "&All"),
    QT_TRANSLATE_NOOP("LangDialogs", "&No To All"), QT_TRANSLATE_NOOP("LangDialogs", "Yes To A&ll"),
    QT_TRANSLATE_NOOP("LangDialogs", "&Help")};
// Read by the type value directly; dialogTitle only reads it for values below mtCustom.
constexpr const char* kTitles[4] = {
    QT_TRANSLATE_NOOP("LangDialogs", "Warning"), QT_TRANSLATE_NOOP("LangDialogs", "Error"),
    QT_TRANSLATE_NOOP("LangDialogs", "Information"), QT_TRANSLATE_NOOP("LangDialogs", "Confirm")};

// a * b / c rounded to the nearest integer.
int mulDiv(int a, int b, int c) { return static_cast<int>(std::lround(static_cast<double>(a) * b / c)); }

// Average character size of the dialog font: height and width/52 of A..Za..z.
QSize averageCharSize(const QFontMetrics& fm) {
  // Dividing the advance of all 52 letters gives a width that averages wide and narrow letters.
  // The sizes below are in quarters of this width and eighths of the height.
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return {fm.horizontalAdvance(letters) / 52, fm.height()};
}

// Strips mnemonic markers before measuring. "&&" is first parked as \x01 so that it ends as a
// literal '&': "&No To All" gives "No To All", and "A&&B" gives "A&B".
QString withoutMnemonic(QString caption) {
  caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
  caption.remove('&');
  caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return caption;
}

// Measured caption widths, one per button, kept for the whole run (0 = not yet).
int g_captionWidths[kButtonCount] = {};

// The available area of the widget's screen; without a screen it uses the primary screen, and
// without that a fixed 1024×768 rectangle.
QRect screenRect(const QWidget* w) {
  const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Uses the current size, so callers call it after the size is fixed.
void centreOnScreen(QWidget* w) {
  const QRect screen = screenRect(w);
  w->move(screen.center() - QPoint(w->width() / 2, w->height() / 2));
}

void paintDialogGradient(QWidget* w) {
  QPainter painter(w);
  PaintGradient(painter, w->rect(), true, 1, {QColor(0xFF, 0xFF, 0xFF), QColor(0xC0, 0xC0, 0xC0)});
}

// mtCustom and any other value give SP_CustomBase; the constructor never asks for it, because such
// types get no icon.
QStyle::StandardPixmap iconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case mtCustom: break;
  }
  return QStyle::SP_CustomBase;
}

}  // namespace

QString buttonCaption(TMsgDlgBtn button, TLanguage language) {
  return langText(language, kContext, kButtonCaptions[button]);
}

QString dialogTitle(TMsgDlgType type, TLanguage language) {
  // Values outside the enum are handled like mtCustom, so kTitles is never read out of range. The
  // title is then the display name, or the application name when that is empty.
  if (type == mtCustom || type < 0 || type > mtCustom) {
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
  }
  return langText(language, kContext, kTitles[type]);
}

int defaultButtonOf(TMsgDlgButtons buttons) {
  // Checked in this order, so a set holding both OK and Yes defaults to OK.
  if (buttons.contains(mbOK)) return mbOK;
  if (buttons.contains(mbYes)) return mbYes;
  if (buttons.contains(mbRetry)) return mbRetry;
  return -1;
}

int cancelButtonOf(TMsgDlgButtons buttons) {
  // Cancel comes before No, so a Yes/No/Cancel box gives Cancel on Esc, and an OK-only box closes
  // with OK.
  if (buttons.contains(mbCancel)) return mbCancel;
  if (buttons.contains(mbNo)) return mbNo;
  if (buttons.contains(mbOK)) return mbOK;
  return -1;
}

// ---------------------------------------------------------------------------

TMessageForm::TMessageForm(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                           TLanguage language, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("MessageForm"));
  // Every size below follows the platform's message-box font.
  setFont(QApplication::font("QMessageBox"));
  setLayoutDirection(QGuiApplication::layoutDirection());
  const QFontMetrics fm(font());
  const QSize avg = averageCharSize(fm);
  const int cx = avg.width(), cy = avg.height();
  // X values are quarters of the average width and y values eighths of the height. With cx 7 and
  // cy 16, hMargin = round(56/4) = 14 and vMargin = round(128/8) = 16.
  const int hMargin = mulDiv(8, cx, 4), vMargin = mulDiv(8, cy, 8);
  const int hSpacing = mulDiv(10, cx, 4), vSpacing = mulDiv(10, cy, 8);
  const int buttonHeight = mulDiv(14, cy, 8), buttonSpacing = mulDiv(4, cx, 4);

  // All buttons share one width: at least 50 units, which is 88 px for cx 7 because lround rounds
  // 87.5 up. It is widened to the widest caption of the set plus 8 px.
  int buttonWidth = mulDiv(50, cx, 4);
  int count = 0;
  for (int b = 0; b < kButtonCount; ++b) {
    if (!buttons.contains(static_cast<TMsgDlgBtn>(b))) continue;
    ++count;
    // Measured once per button, then reused by later boxes.
    if (g_captionWidths[b] == 0)
      g_captionWidths[b] = fm.horizontalAdvance(withoutMnemonic(buttonCaption(static_cast<TMsgDlgBtn>(b), language)));
    buttonWidth = std::max(buttonWidth, g_captionWidths[b] + 8);
  }

  // The text wraps at half the screen's available width, e.g. 960 px on a 1920 px screen. Tabs are
  // expanded before measuring, and the height grows with the wrapped lines.
  const QRect textRect = fm.boundingRect(QRect(0, 0, screenRect(this).width() / 2, 0),
                                         Qt::TextWordWrap | Qt::TextExpandTabs, text);
  // Only the four standard types get a 32 px icon; mtCustom and out-of-range values start the text
  // at the left margin.
  const bool hasIcon = type != mtCustom && type >= mtWarning && type < mtCustom;
  const int textWidth = textRect.width(), textHeight = textRect.height();
  const int blockWidth = textWidth + (hasIcon ? 32 + hSpacing : 0);
  const int blockHeight = hasIcon ? std::max(textHeight, 32) : textHeight;
  // n buttons plus n-1 gaps; max keeps the gaps at 0 for an empty set.
  const int rowWidth = count * buttonWidth + std::max(0, count - 1) * buttonSpacing;
  // The window is as wide as the wider of text block and button row. It is fixed, so the hand-made
  // layout cannot be stretched.
  const int clientWidth = std::max(blockWidth, rowWidth) + 2 * hMargin;
  const int clientHeight = blockHeight + vSpacing + buttonHeight + 2 * vMargin;
  setFixedSize(clientWidth, clientHeight);
  setWindowTitle(dialogTitle(type, language));

  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // Mirrors x in right-to-left layouts, because setGeometry counts from the left. A 32 px icon at
  // x 14 in a 300 px wide box lands at 254.
  const auto place = [&](QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(rtl ? clientWidth - x - width : x, y, width, height);
  };

  int textLeft = hMargin;
  if (hasIcon) {
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image"));
    image->setPixmap(style()->standardIcon(iconOf(type), nullptr, this).pixmap(32, 32));
    place(image, hMargin, vMargin, 32, 32);
    textLeft = hMargin + 32 + hSpacing;
  }
  m_message = new QLabel(text, this);
  m_message->setObjectName(QStringLiteral("Message"));
  m_message->setWordWrap(true);
  // Plain text, so the message shows as typed, just as it was measured.
  m_message->setTextFormat(Qt::PlainText);
  place(m_message, textLeft, vMargin, textWidth + 1, textHeight);

  // Centres the button row; the buttons follow in TMsgDlgBtn order.
  int x = (clientWidth - rowWidth) / 2;
  const int top = blockHeight + vMargin + vSpacing;
  const int def = defaultButtonOf(buttons), cancel = cancelButtonOf(buttons);
  for (int b = 0; b < kButtonCount; ++b) {
    const auto btn = static_cast<TMsgDlgBtn>(b);
    if (!buttons.contains(btn)) continue;
    auto* button = new QPushButton(buttonCaption(btn, language), this);
    button->setObjectName(QString::fromLatin1(kButtonNames[b]));
    // A focused autoDefault button would take Enter away from the chosen default button.
    button->setAutoDefault(false);
    place(button, x, top, buttonWidth, buttonHeight);
    x += buttonWidth + buttonSpacing;
    m_buttons[b] = button;
    if (btn == mbHelp) {
      // No help topics exist; the button stays without closing the box.
    } else {
      const int result = modalResultOf(btn);
      // The button closes the box with the result modalResultOf gives for it, and exec returns
      // that result.
      connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    }
    if (b == def) {
      button->setDefault(true);
      m_default = button;
    }
    if (b == cancel) m_cancel = button;
  }
  // Enter and Space then act on the default button; without one, Qt chooses the focus.
  if (m_default) m_default->setFocus();
  centreOnScreen(this);
}

QPushButton* TMessageForm::button(TMsgDlgBtn b) const { return m_buttons[b]; }

void TMessageForm::paintEvent(QPaintEvent*) { paintDialogGradient(this); }

void TMessageForm::keyPressEvent(QKeyEvent* event) {
  // Esc clicks the cancel button, so the box returns that button's result. With no cancel button,
  // Esc is swallowed and the box stays open instead of ending in QDialog's reject. Esc with
  // modifiers is passed on to QDialog.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (m_cancel) m_cancel->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Closing with the close box gives Cancel, whatever buttons the box has.
void TMessageForm::reject() { done(mrCancel); }

// ---------------------------------------------------------------------------

TQueryForm::TQueryForm(const QString& caption, const QString& prompt, const QString& value,
                       TLanguage language, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("QueryForm"));
  setWindowTitle(caption);
  const QFontMetrics fm(font());
  const QSize avg = averageCharSize(fm);
  const int cx = avg.width(), cy = avg.height();
  // A fixed size of 180 by 63 units, using the same average-character measure but in the dialog's
  // own font.
  setFixedSize(mulDiv(180, cx, 4), mulDiv(63, cy, 8));

  auto* label = new QLabel(prompt, this);
  label->setObjectName(QStringLiteral("Prompt"));
  label->move(mulDiv(8, cx, 4), mulDiv(8, cy, 8));
  label->adjustSize();

  m_edit = new QLineEdit(this);
  m_edit->setObjectName(QStringLiteral("Edit"));
  m_edit->setMaxLength(255);
  m_edit->setText(value);
  // The whole start value is selected, so typing replaces it.
  m_edit->selectAll();
  m_edit->setGeometry(mulDiv(8, cx, 4), mulDiv(19, cy, 8), mulDiv(164, cx, 4), m_edit->sizeHint().height());
  // A mnemonic in the prompt moves focus to the edit.
  label->setBuddy(m_edit);

  const int bw = mulDiv(50, cx, 4), bh = mulDiv(14, cy, 8), top = mulDiv(41, cy, 8);
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QStringLiteral("OK"));
  m_ok->setGeometry(mulDiv(38, cx, 4), top, bw, bh);
  // Being the default, OK accepts when Enter is pressed in the edit.
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, [this] { done(mrOk); });
  m_cancel = new QPushButton(buttonCaption(mbCancel, language), this);
  m_cancel->setObjectName(QStringLiteral("Cancel"));
  m_cancel->setAutoDefault(false);
  m_cancel->setGeometry(mulDiv(92, cx, 4), top, bw, bh);
  connect(m_cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  m_edit->setFocus();
  centreOnScreen(this);
}

void TQueryForm::paintEvent(QPaintEvent*) { paintDialogGradient(this); }

// Esc and the close box both give Cancel.
void TQueryForm::reject() { done(mrCancel); }

// ---------------------------------------------------------------------------

TConflictForm::TConflictForm(const ConflictQuestion& question, TLanguage language, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("ConflictForm"));
  setFont(QApplication::font("QMessageBox"));
  const auto text = [language](const char* source) { return langText(language, kContext, source); };
  setWindowTitle(text(QT_TRANSLATE_NOOP("LangDialogs", "Name already taken")));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* image = new QLabel(this);
  image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(32, 32));
  image->setAlignment(Qt::AlignTop);
  top->addWidget(image);
  QString message = text(QT_TRANSLATE_NOOP("LangDialogs", "\"%1\" already exists in \"%2\"."))
                        .arg(question.name, question.folder);
  // The second line explains a disabled Replace: another item of the same run cannot be replaced.
  message += QLatin1Char('\n') + (question.takenByRun
                                      ? text(QT_TRANSLATE_NOOP("LangDialogs", "Another item of this run has the same name."))
                                      : text(QT_TRANSLATE_NOOP("LangDialogs", "Replace moves the item there into the trash; nothing is written over.")));
  auto* label = new QLabel(message, this);
  label->setObjectName(QStringLiteral("Message"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 50);
  top->addWidget(label, 1);
  layout->addLayout(top);
  // Shown only when question.count is above 1.
  m_forAll = new QCheckBox(text(QT_TRANSLATE_NOOP("LangDialogs", "Do this for all %1 conflicts")).arg(question.count), this);
  m_forAll->setObjectName(QStringLiteral("ForAll"));
  m_forAll->setVisible(question.count > 1);
  layout->addWidget(m_forAll);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // Each button stores its choice before closing. Cancel closes through reject and the others
  // through accept, so exec's result matches reply().
  const auto addButton = [&](const char* caption, const char* name, ConflictReply::Choice choice) {
    auto* button = new QPushButton(text(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, choice] {
      m_choice = choice;
      choice == ConflictReply::Cancel ? reject() : accept();
    });
    buttons->addWidget(button);
    return button;
  };
  m_skip = addButton(QT_TRANSLATE_NOOP("LangDialogs", "&Skip"), "Skip", ConflictReply::Skip);
  m_keepBoth = addButton(QT_TRANSLATE_NOOP("LangDialogs", "&Keep both"), "KeepBoth", ConflictReply::KeepBoth);
  m_replace = addButton(QT_TRANSLATE_NOOP("LangDialogs", "&Replace"), "Replace", ConflictReply::Replace);
  // A name held by another item of this run cannot be replaced.
  m_replace->setEnabled(!question.takenByRun);
  addButton(QT_TRANSLATE_NOOP("LangDialogs", "Cancel"), "Cancel", ConflictReply::Cancel);
  // Enter leaves the existing item alone.
  m_skip->setDefault(true);
  layout->addLayout(buttons);
  // The window takes its layout's size hint and keeps that size.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Closing with the close box leaves m_choice at its initial Cancel. "For all" is reported only
// with a real choice, so a cancelled answer never carries it.
ConflictReply TConflictForm::reply() const { return {m_choice, m_choice != ConflictReply::Cancel && m_forAll->isChecked()}; }

void TConflictForm::paintEvent(QPaintEvent*) { paintDialogGradient(this); }

// ---------------------------------------------------------------------------

TSelectDirDlg::TSelectDirDlg(const QString& folder, const QString& caption, const QString& prompt,
                             TLanguage language, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("SelectDirDlg"));
  setWindowTitle(caption);
  setFixedSize(280, 320);

  m_heading = new QLabel(prompt, this);
  m_heading->setObjectName(QStringLiteral("LabelUeberschrift"));
  m_heading->setAlignment(Qt::AlignCenter);
  m_heading->setWordWrap(true);
  m_heading->setGeometry(15, 8, 250, 30);

  m_model = new QFileSystemModel(this);
  // Folders and drive roots only, without . and ..; read-only, so the tree cannot rename or
  // delete.
  m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  m_model->setReadOnly(true);
  // An empty root path lets the model list from the top of the file system.
  m_model->setRootPath(QString());
  m_tree = new QTreeView(this);
  m_tree->setObjectName(QStringLiteral("ShellTreeView"));
  m_tree->setModel(m_model);
  // Only the name column stays visible.
  for (int c = 1; c < m_model->columnCount(); ++c) m_tree->hideColumn(c);
  m_tree->header()->hide();
  m_tree->setGeometry(15, 48, 250, 225);

  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QStringLiteral("OKButton"));
  m_ok->setGeometry(20, 285, 100, 25);
  m_ok->setAutoDefault(false);
  connect(m_ok, &QPushButton::clicked, this, [this] { done(mrOk); });
  m_no = new QPushButton(this);
  m_no->setObjectName(QStringLiteral("NoButton"));
  m_no->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton, nullptr, this));
  // An icon-only button; its caption, without mnemonic markers, becomes the tooltip.
  m_no->setToolTip(buttonCaption(mbNo, language).remove('&'));
  m_no->setGeometry(125, 285, 30, 25);
  m_no->setAutoDefault(false);
  connect(m_no, &QPushButton::clicked, this, [this] { done(mrNo); });
  m_abort = new QPushButton(buttonCaption(mbAbort, language), this);
  m_abort->setObjectName(QStringLiteral("AbortButton"));
  m_abort->setGeometry(160, 285, 100, 25);
  m_abort->setAutoDefault(false);
  connect(m_abort, &QPushButton::clicked, this, [this] { done(mrAbort); });

  // Start folder: the given folder as a full path; when it cannot be shown, the
  // current folder.
  if (!folder.isEmpty()) {
    // A relative folder is resolved against the current folder: "docs/../tmp" in /home/u gives
    // /home/u/tmp. With an empty folder nothing is selected, and OK then returns an empty path.
    const QString full = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    if (!selectFolder(full)) selectFolder(QDir::currentPath());
  }
  m_tree->setFocus();
  centreOnScreen(this);
}

bool TSelectDirDlg::selectFolder(const QString& path) {
  const QFileInfo info(path);
  // Only absolute paths of existing folders are accepted.
  if (!QDir::isAbsolutePath(path) || !info.isDir()) return false;
  const QModelIndex index = m_model->index(QDir::cleanPath(path));
  if (!index.isValid()) return false;
  m_tree->setCurrentIndex(index);
  // Ancestors are expanded so that the row is visible before scrollTo.
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) m_tree->expand(p);
  m_tree->scrollTo(index);
  return true;
}

QString TSelectDirDlg::selectedFolder() const {
  const QModelIndex index = m_tree->currentIndex();
  if (!index.isValid()) return {};
  QString path = m_model->filePath(index);
  if (!QDir::isAbsolutePath(path)) return {};  // not a folder of the file system
  // "/" stays "/"; any other folder gains one trailing '/'.
  if (!path.endsWith('/')) path += '/';
  return path;
}

void TSelectDirDlg::paintEvent(QPaintEvent*) { paintDialogGradient(this); }

// Closing the window keeps the folder, as Abort does.
void TSelectDirDlg::reject() { done(mrAbort); }

// ---------------------------------------------------------------------------

int QtDialogService::messageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                TLanguage language, int, int x, int y, const QString&) {
  TMessageForm form(text, type, buttons, language, QApplication::activeWindow());
  // A negative coordinate keeps the centred value of that axis: x 100 with y -1 moves the box only
  // horizontally. The help context and help file are not used.
  if (x >= 0 || y >= 0) form.move(x >= 0 ? x : form.x(), y >= 0 ? y : form.y());
  return form.exec();
}

ConflictReply QtDialogService::askConflict(const ConflictQuestion& question, TLanguage language) {
  TConflictForm form(question, language, QApplication::activeWindow());
  // reply() holds the choice, Cancel also when the window was closed, so exec's result is not
  // needed.
  form.exec();
  return form.reply();
}

bool QtDialogService::inputQuery(const QString& caption, const QString& prompt, QString& value,
                                 TLanguage language) {
  TQueryForm form(caption, prompt, value, language, QApplication::activeWindow());
  // The caller's text is changed only on OK.
  if (form.exec() != mrOk) return false;
  value = form.edit()->text();
  return true;
}

int QtDialogService::selectDirectory(QString& folder, const QString& caption, const QString& prompt,
                                     TLanguage language) {
  TSelectDirDlg form(folder, caption, prompt, language, QApplication::activeWindow());
  const int result = form.exec();
  // OK stores the picked folder, which is empty when nothing real was selected. No empties the
  // folder. Any other result leaves the folder unchanged and is reported as mrAbort.
  if (result == mrOk)
    folder = form.selectedFolder();
  else if (result == mrNo)
    folder.clear();
  return result == mrOk || result == mrNo ? result : mrAbort;
}

}  // namespace vantorim::common

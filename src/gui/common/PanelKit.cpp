/*
 * Implements the panel kit's builders on Qt widgets. Texts reach controls only through caption()
 * and hint(), which register a closure in the shared CaptionTable instead of setting anything at
 * once. A control therefore shows no caption until the table is applied, and each apply re-reads
 * the language function and re-sets every registered text. The closures hold the kit's this and
 * raw widget pointers, so the kit and those widgets must exist whenever the table is applied.
 * radioIndex and setRadio find the buttons again through the QButtonGroup child that radioGroup
 * creates.
 */
#include "gui/common/PanelKit.h"

#include "gui/common/GuiHelpers.h"
#include "gui/common/LangText.h"
#include "gui/common/UpDownLong.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QPushButton>
#include <QToolButton>

namespace vantorim::common {

namespace {

// Left clicks on a read-only field open the directory choice.
class ClickFilter : public QObject {
public:
  ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), m_onClick(std::move(onClick)) {}
  // Consumes a left-button release and calls the callback instead. Every other event, including
  // the press, passes on unchanged.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      m_onClick();
      return true;
    }
    return QObject::eventFilter(o, e);
  }

private:
  std::function<void()> m_onClick;
};

}  // namespace

PanelKit::PanelKit(CaptionTable& captions, const char* context, std::function<app::TLanguage()> language)
    : m_captions(captions), m_context(context), m_language(std::move(language)) {}

// The language is asked for anew at each call, so the same kit follows a language switch.
QString PanelKit::text(const char* source) const { return langText(m_language(), m_context, source); }

QString PanelKit::text(const char* context, const char* source) const {
  return langText(m_language(), context, source);
}

QStringList PanelKit::listed(const QStringList& lines) const {
  // With 25 lines the result is the first 10 plus "and 15 more"; with 10 or fewer it is the input
  // unchanged.
  QStringList out = lines.mid(0, kListedLines);
  if (lines.size() > kListedLines) out << text("and %1 more").arg(lines.size() - kListedLines);
  return out;
}

void PanelKit::caption(QWidget* w, const char* source, const char* context) {
  // The context is fixed now, but the text is looked up only when the caption table runs this
  // entry.
  const char* ctx = context ? context : m_context;
  m_captions.add([this, w, source, ctx] {
    const QString t = text(ctx, source);
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
  });
}

void PanelKit::hint(QWidget* w, const char* source) {
  // A null hint adds no table entry, so callers may pass optional hints straight through.
  if (!source) return;
  m_captions.add([this, w, source] {
    const QString t = text(source);
    w->setToolTip(t);
    w->setStatusTip(t);
    // Labels, group boxes and buttons that show text have a visible caption; only other controls
    // take the hint as their accessible name. A button is judged by its text at apply time, and
    // button() registers its caption before its hint, so that text is already set.
    const bool captioned = qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w) ||
                           (qobject_cast<QAbstractButton*>(w) && !static_cast<QAbstractButton*>(w)->text().isEmpty());
    if (!captioned) w->setAccessibleName(t);
  });
}

QGroupBox* PanelKit::radioGroup(QWidget* parent, const char* title, std::initializer_list<const char*> items,
                                int columns, const char* itemContext, std::function<void(int)> onPicked) {
  auto* g = new QGroupBox(parent);
  auto* grid = new QGridLayout(g);
  grid->setContentsMargins(panel_layout::kMargin, panel_layout::kMargin, panel_layout::kMargin, panel_layout::kMargin);
  grid->setVerticalSpacing(panel_layout::kRadioSpacing);
  auto* buttons = new QButtonGroup(g);
  const int count = static_cast<int>(items.size());
  // Rows are count divided by columns, rounded up. Five items in two columns give three rows, with
  // item i at row i % 3 and column i / 3, so columns fill top to bottom.
  const int rows = (count + columns - 1) / columns;
  int i = 0;
  for (const char* item : items) {
    auto* r = new QRadioButton(g);
    buttons->addButton(r, i);
    grid->addWidget(r, i % rows, i / rows);
    caption(r, item, itemContext);
    ++i;
  }
  grid->setRowStretch(rows, 1);
  // The first item is checked before the toggle handler is connected, so building the group never
  // calls onPicked. Later checks, including those through setRadio, do call it.
  if (QAbstractButton* first = buttons->button(0)) first->setChecked(true);
  caption(g, title);
  if (onPicked)
    QObject::connect(buttons, &QButtonGroup::idToggled, g, [onPicked](int id, bool on) {
      // idToggled fires for the item switched off as well; only the one switched on is reported.
      if (on) onPicked(id);
    });
  return g;
}

QButtonGroup* PanelKit::buttonsOf(const QGroupBox* group) { return group->findChild<QButtonGroup*>(); }

int PanelKit::radioIndex(const QGroupBox* group) {
  const QButtonGroup* g = buttonsOf(group);
  // checkedId is -1 when no button is checked, which is read as 0, as is a group without a button
  // group.
  return g ? std::max(0, g->checkedId()) : 0;
}

void PanelKit::setRadio(QGroupBox* group, int index) {
  // An index with no button leaves the group as it is.
  if (QButtonGroup* g = buttonsOf(group))
    if (QAbstractButton* b = g->button(index)) b->setChecked(true);
}

QLabel* PanelKit::label(QWidget* parent, const char* source, const char* hintText) {
  auto* l = new QLabel(parent);
  caption(l, source);
  hint(l, hintText);
  return l;
}

QLineEdit* PanelKit::edit(QWidget* parent, const char* hintText) {
  auto* e = new QLineEdit(parent);
  hint(e, hintText);
  return e;
}

PanelKit::NumberField PanelKit::numberField(QWidget* parent, int lo, int hi, int initial, bool readOnly,
                                            const char* hintText) {
  auto* row = new QWidget(parent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  QLineEdit* e = edit(row, hintText);
  e->setReadOnly(readOnly);
  // Wide enough for the digits the field takes, whatever the font.
  const int digits = std::min(panel_layout::kNumberEditChars, int(QString::number(hi).size()) + 1);
  const QFontMetrics fm(e->font());
  e->setMinimumWidth(fm.horizontalAdvance(QString(std::max(digits, 3), u'0')) + 4 * fm.averageCharWidth());
  e->setMaximumWidth(fm.horizontalAdvance(QString(panel_layout::kNumberEditChars, u'0')) + 4 * fm.averageCharWidth());
  // Only editable fields get the validator; it accepts digits only, and also the empty text.
  if (!readOnly) e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
  auto* ud = new TUpDownLong(row);
  ud->setAssociate(e);
  ud->setMin(lo);
  ud->setMax(hi);
  ud->setPosition(initial);
  hint(ud, hintText);
  h->addWidget(e, 1);
  h->addWidget(ud);
  return {row, e, ud};
}

QToolButton* PanelKit::toolButton(QWidget* parent, const char* hintText, Qt::ArrowType arrow) {
  auto* b = new QToolButton(parent);
  b->setArrowType(arrow);
  hint(b, hintText);
  return b;
}

QPushButton* PanelKit::button(QWidget* parent, const char* captionText, const char* hintText, const char* objectName) {
  auto* b = new QPushButton(parent);
  if (objectName) b->setObjectName(QString::fromUtf8(objectName));
  caption(b, captionText);
  if (hintText) hint(b, hintText);
  return b;
}

QWidget* PanelKit::optionPage(QStackedWidget* stack, const char* name) {
  auto* p = new QWidget(stack);
  p->setObjectName(QString::fromUtf8(name));
  stack->addWidget(p);
  return p;
}

TBalloonHint* PanelKit::balloon(QWidget* w, const char* title, const char* source) {
  auto* b = new TBalloonHint(w);
  m_captions.add([this, b, title, source] {
    // Only the two texts are re-read on each apply; the other content arguments are the same every
    // time.
    b->setContent(1, text(title), Qt::black, QColor(255, 251, 240), text(source));
  });
  return b;
}

PanelKit::TargetFolderField PanelKit::targetFolderField(QWidget* parent, std::function<void()> onClick) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  // The filter is parented to the edit and so goes with it. A left click anywhere in the field
  // calls onClick.
  e->installEventFilter(new ClickFilter(e, std::move(onClick)));
  auto* balloon = new TBalloonHint(e);
  // The balloon gets its texts only through this entry; the edit itself gets no tooltip or hint.
  m_captions.add([this, balloon] {
    balloon->setContent(1, text("Selection of a destination directory"), Qt::black, QColor(255, 251, 240),
                        text("To call the dialog for the selection of a destination directory\n"
                             "please click once with the left mouse button into this field."));
  });
  return {e, balloon};
}

}  // namespace vantorim::common

/*
 * Offers the picture's IPTC tags as two sorted lists: names the picture's IPTC data already holds
 * on the right, all other row names on the left. Names move between the lists with the four
 * buttons or a double click, and after every move the first remaining item is selected and the
 * buttons are re-enabled. Only OK writes anything: it creates the IPTC data if the picture has
 * none, adds each right-hand name and removes each left-hand name. The dialog keeps a reference to
 * the picture, so the picture must outlive it.
 */
#include "gui/fileinfo/TagPickDlg.h"

#include "core/fileinfo/IptcData.h"
#include "gui/common/LangText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantorim::fileinfo {

namespace {
constexpr const char* kContext = "TFileInfos";
}

TTagPickDlg::TTagPickDlg(TImgData& picture, app::TLanguage language, QWidget* parent)
    : QDialog(parent), m_picture(picture) {
  auto t = [language](const char* s) { return common::langText(language, kContext, s); };
  setWindowTitle(t("Choices Dialogue"));
  setObjectName("TagPickDlg");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(t("Tags Available"), this), 0, 0);
  grid->addWidget(new QLabel(t("Used Tags"), this), 0, 2);
  m_left = new QListWidget(this);
  m_right = new QListWidget(this);
  // Both lists allow multi-selection and keep their items sorted, so moved names land in order.
  for (QListWidget* list : {m_left, m_right}) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(true);
    list->setMinimumSize(144, 187);
  }
  grid->addWidget(m_left, 1, 0);
  grid->addWidget(m_right, 1, 2);
  auto* buttons = new QVBoxLayout;
  const char* captions[] = {">", ">>", "<", "<<"};
  for (int i = 0; i < 4; ++i) {
    m_moves[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
    // Makes each arrow button barely wider than it is tall.
    m_moves[i]->setFixedWidth(m_moves[i]->sizeHint().height() + 8);
    buttons->addWidget(m_moves[i]);
    // The loop index matches the Move enum order, so the captions ">", ">>", "<", "<<" map to
    // Right, AllRight, Left, AllLeft.
    connect(m_moves[i], &QPushButton::clicked, this, [this, i] { move(Move(i)); });
  }
  buttons->addStretch(1);
  grid->addLayout(buttons, 1, 1);
  auto* ok = new QPushButton(t("&OK"), this);
  auto* abort = new QPushButton(t("&Abort"), this);
  ok->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(abort);
  grid->addLayout(row, 2, 0, 1, 3);
  connect(ok, &QPushButton::clicked, this, &TTagPickDlg::accept);
  connect(abort, &QPushButton::clicked, this, &TTagPickDlg::reject);
  connect(m_left, &QListWidget::itemDoubleClicked, this, [this] { move(Right); });
  connect(m_right, &QListWidget::itemDoubleClicked, this, [this] { move(Left); });

  // With no IPTC data yet, tags is null and every name starts on the left.
  const TIPTCdata* tags = m_picture.iptcData();
  for (const IptcTagRow& r : iptcTagRows()) {
    const QString name = QString::fromLatin1(r.name);
    // Rows named SKIP are never offered.
    if (name == QLatin1String("SKIP")) continue;
    const bool present = tags && tags->indexOf(name) >= 0;
    (present ? m_right : m_left)->addItem(name);
  }
  updateButtons();
}

void TTagPickDlg::move(Move m) {
  if (m == Right || m == AllRight) moveItems(m_left, m_right, m == AllRight);
  else moveItems(m_right, m_left, m == AllLeft);
}

// Items are gathered before any are taken, because takeItem shifts the rows behind it. Afterwards
// the row where the first moved item stood is selected, clamped to the end: with five items and
// rows 1 and 3 moved, three remain and row 1 is selected; with nothing selected, row 0.
void TTagPickDlg::moveItems(QListWidget* from, QListWidget* to, bool all) {
  int firstRow = -1;
  QList<QListWidgetItem*> items;
  for (int i = 0; i < from->count(); ++i)
    if (all || from->item(i)->isSelected()) {
      if (firstRow < 0) firstRow = i;
      items << from->item(i);
    }
  // Each item's row is looked up again at the time it is taken, since earlier takes have moved it.
  for (QListWidgetItem* item : items) to->addItem(from->takeItem(from->row(item)));
  from->setFocus();
  from->clearSelection();
  if (from->count() > 0) {
    const int row = firstRow < 0 ? 0 : std::min(firstRow, from->count() - 1);
    from->setCurrentRow(row);
    from->item(row)->setSelected(true);
  }
  updateButtons();
}

// The buttons depend only on whether the source list has items, not on whether anything is
// selected.
void TTagPickDlg::updateButtons() {
  m_moves[Right]->setEnabled(m_left->count() > 0);
  m_moves[AllRight]->setEnabled(m_left->count() > 0);
  m_moves[Left]->setEnabled(m_right->count() > 0);
  m_moves[AllLeft]->setEnabled(m_right->count() > 0);
}

// IPTC data is created only here, so cancelling never adds an empty IPTC block to the picture.
void TTagPickDlg::accept() {
  TIPTCdata* tags = m_picture.iptcData() ? m_picture.iptcData() : m_picture.createIptc();
  for (int i = 0; i < m_right->count(); ++i) tags->addTag(m_right->item(i)->text());
  for (int i = 0; i < m_left->count(); ++i) tags->removeTag(m_left->item(i)->text());
  QDialog::accept();
}

}  // namespace vantorim::fileinfo

/*
 * TFileDates edits three rows of spin boxes: creation and last write with date and time, last
 * access with the date only. The day and month columns swap places for the month-first format.
 * setFileName first offers to save edits of the item shown before, then showItem fills the fields
 * while m_loading keeps the save button off. Any later change turns the button on; save composes
 * each row into a local date-time, writes them with writeItemDates and reads the item back.
 */
#include "gui/fileinfo/FileDates.h"

#include "gui/common/DialogService.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

namespace vantorim::fileinfo {

namespace {
constexpr const char* kContext = "TFileInfos";
constexpr const char* kCaptions[] = {"Day", "Month", "Year", "Hour", "Minute", "Sec."};
// kLow and kHigh give each Column's range, for example day 1..31 and hour 0..23. kEmpty, the
// lowest of each range, is shown when there is no item to show.
constexpr int kLow[] = {1, 1, 1980, 0, 0, 0};
constexpr int kHigh[] = {31, 12, 2099, 23, 59, 59};
constexpr int kEmpty[] = {1, 1, 1980, 0, 0, 0};
}  // namespace

TFileDates::TFileDates(QWidget* parent) : QWidget(parent), common::LanguageAware(app::lgGerman) {
  setObjectName("FileDates");
  m_grid = new QGridLayout(this);
  m_grid->setContentsMargins(4, 0, 4, 4);
  m_grid->setHorizontalSpacing(2);
  m_grid->setVerticalSpacing(2);
  for (int c = 0; c < kColumns; ++c) m_captions[c] = new QLabel(this);
  QWidget* previous = nullptr;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      // The last-access row skips its time columns; those m_fields entries stay null, so every
      // loop checks them.
      if (r == LastAccess && c > Year) continue;
      auto* box = new QSpinBox(this);
      box->setRange(kLow[c], kHigh[c]);
      box->setValue(kEmpty[c]);
      box->setGroupSeparatorShown(false);
      box->setAlignment(Qt::AlignRight);
      // Values change through the spin buttons and arrow keys only.
      box->findChild<QLineEdit*>()->setReadOnly(true);
      box->setObjectName(QStringLiteral("date_%1_%2").arg(r).arg(c));
      // valueChanged also fires on setValue, so m_loading keeps showItem from turning save on.
      connect(box, &QSpinBox::valueChanged, this, [this] {
        if (!m_loading && !m_fileName.isEmpty()) m_save->setEnabled(true);
      });
      // A first tab order; placeColumns sets it again to match the columns as shown.
      if (previous) setTabOrder(previous, box);
      previous = box;
      m_fields[r][c] = box;
    }
  }
  m_save = new QToolButton(this);
  m_save->setObjectName("SaveDates");
  m_save->setAutoRaise(true);
  m_save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  m_save->setEnabled(false);
  connect(m_save, &QToolButton::clicked, this, [this] { save(); });
  placeColumns();
  // Fields fill grid rows 1 to 3 under the captions. The last-access row has no time fields, so
  // the button sits in its columns 4 and 5.
  m_grid->addWidget(m_save, 3, 4, 1, 2, Qt::AlignLeft);
  // The stretch row below keeps the fields at the top.
  m_grid->setRowStretch(4, 1);
  setEnabledFields(false);
  applyLanguage();
}

void TFileDates::placeColumns() {
  const bool monthFirst = m_format == dfMMDDYYYY;
  for (int c = 0; c < kColumns; ++c) {
    int at = c;
    // Month-first swaps the two date columns' places; every other column stays at its own index.
    if (monthFirst && c == Day) at = Month;
    if (monthFirst && c == Month) at = Day;
    m_grid->addWidget(m_captions[c], 0, at);
    for (int r = 0; r < kRows; ++r)
      if (m_fields[r][c]) m_grid->addWidget(m_fields[r][c], r + 1, at);
  }
  // Tab order follows the columns as shown.
  QWidget* previous = nullptr;
  for (int r = 0; r < kRows; ++r)
    for (int at = 0; at < kColumns; ++at) {
      int c = at;
      // The same swap in reverse finds which column is shown at place `at`.
      if (monthFirst && at == Day) c = Month;
      if (monthFirst && at == Month) c = Day;
      if (!m_fields[r][c]) continue;
      if (previous) setTabOrder(previous, m_fields[r][c]);
      previous = m_fields[r][c];
    }
}

void TFileDates::setDateFormat(TDateFormat format) {
  // An unchanged format does not rebuild the layout.
  if (format == m_format) return;
  m_format = format;
  placeColumns();
}

void TFileDates::applyLanguage() {
  for (int c = 0; c < kColumns; ++c) m_captions[c]->setText(text(kContext, kCaptions[c]));
  m_save->setToolTip(text(kContext, "Save Adjustments"));
  m_save->setAccessibleName(m_save->toolTip());
  setToolTip(text(kContext, "1.Line: Creation\n2.Line: Last Write\n3.Line: Last Access"));
}

void TFileDates::setEnabledFields(bool on) {
  for (auto& row : m_fields)
    for (QSpinBox* box : row)
      if (box) box->setEnabled(on);
}

void TFileDates::setRowValues(Row row, const QDateTime& dt) {
  // The values follow the Column order, so values[c] fills column c.
  const int values[] = {dt.date().day(), dt.date().month(), dt.date().year(),
                        dt.time().hour(), dt.time().minute(), dt.time().second()};
  for (int c = 0; c < kColumns; ++c)
    if (m_fields[row][c]) m_fields[row][c]->setValue(values[c]);
}

std::optional<QDateTime> TFileDates::rowValue(Row row) const {
  // Missing fields give 0, so last access composes at midnight. An empty result from
  // composeLocalDateTime makes save report an invalid date.
  auto v = [&](Column c) { return m_fields[row][c] ? m_fields[row][c]->value() : 0; };
  return composeLocalDateTime(v(Day), v(Month), v(Year), v(Hour), v(Minute), v(Second));
}

void TFileDates::setFileName(const QString& name) {
  // The same name neither asks nor reloads.
  if (name == m_fileName) return;
  // An enabled save button means unsaved edits. Answering No drops them, since showItem reloads
  // the fields.
  if (m_save->isEnabled() &&
      common::LangMessageDlg(text(kContext, "Do you want to save the adjustments?"), common::mtConfirmation,
                             {common::mbYes, common::mbNo}, language()) == common::mrYes)
    save();
  m_previousName = m_fileName;
  m_fileName = name;
  showItem();
}

void TFileDates::showItem() {
  m_loading = true;
  // An item whose times cannot be read shows the empty fields, so no value of
  // the item before is ever saved onto it.
  const auto dates = m_fileName.isEmpty() ? std::nullopt : readItemDates(m_fileName);
  if (!dates) {
    for (auto& row : m_fields)
      for (int c = 0; c < kColumns; ++c)
        if (row[c]) row[c]->setValue(kEmpty[c]);
  } else {
    setRowValues(Created, dates->created);
    setRowValues(LastWrite, dates->lastWrite);
    setRowValues(LastAccess, dates->lastAccess);
  }
  // The fields can be edited only when the item's times were read.
  setEnabledFields(dates.has_value());
  m_save->setEnabled(false);
  m_loading = false;
}

bool TFileDates::save() {
  // The button goes off first. Only a failed write turns it back on; after an invalid date it
  // waits for the next edit.
  m_save->setEnabled(false);
  if (m_fileName.isEmpty()) return false;
  const auto created = rowValue(Created), lastWrite = rowValue(LastWrite);
  auto lastAccess = rowValue(LastAccess);
  if (!created || !lastWrite || !lastAccess) {
    emit notice(text(kContext, "Invalid argument to date encode"));
    return false;
  }
  // Only the date of last access is written, at midnight.
  lastAccess->setTime(QTime(0, 0));
  const DatesWritten w = writeItemDates(m_fileName, {*created, *lastWrite, *lastAccess});
  if (!w.result) {
    emit notice(w.result.error);
    m_save->setEnabled(true);  // the edits stay for another try
    return false;
  }
  // Even when the creation date could not be set, the other dates were written, and the item is
  // reloaded below.
  if (w.creationNotSet) emit notice(text(kContext, "The creation date cannot be changed on this system; the other dates were saved."));
  // The fields show what the item now carries.
  showItem();
  return true;
}

}  // namespace vantorim::fileinfo

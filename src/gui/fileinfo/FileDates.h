#pragma once
// TFileDates: the creation, last-write and last-access dates of one item in
// three rows of read-only number fields changed by their spin buttons, with a
// save button that writes them.

#include "core/fileinfo/ItemStamps.h"
#include "gui/common/LangText.h"

#include <QWidget>

#include <array>

class QGridLayout;
class QLabel;
class QSpinBox;
class QToolButton;

namespace vantorim::fileinfo {

enum TDateFormat { dfDDMMYYYY = 0, dfMMDDYYYY = 1 };

class TFileDates : public QWidget, public common::LanguageAware {
  Q_OBJECT
public:
  enum Column { Day, Month, Year, Hour, Minute, Second, kColumns };
  enum Row { Created, LastWrite, LastAccess, kRows };

  explicit TFileDates(QWidget* parent = nullptr);

  QString fileName() const { return m_fileName; }
  // Asks about unsaved changes of the item shown before, then shows `name`.
  void setFileName(const QString& name);
  TDateFormat dateFormat() const { return m_format; }
  void setDateFormat(TDateFormat format);

  // Row 3 has the date columns only.
  QSpinBox* field(Row row, Column column) const { return m_fields[row][column]; }
  QToolButton* saveButton() const { return m_save; }
  // Writes the edited dates; false when nothing could be written.
  bool save();

signals:
  // A note for the status bar (a time that could not be set, a failed save).
  void notice(const QString& text);

protected:
  void applyLanguage() override;

private:
  void showItem();
  void placeColumns();
  void setRowValues(Row row, const QDateTime& dt);
  std::optional<QDateTime> rowValue(Row row) const;
  void setEnabledFields(bool on);

  QString m_fileName, m_previousName;
  TDateFormat m_format = dfDDMMYYYY;
  QGridLayout* m_grid;
  std::array<QLabel*, kColumns> m_captions{};
  std::array<std::array<QSpinBox*, kColumns>, kRows> m_fields{};
  QToolButton* m_save;
  bool m_loading = false;
};

}  // namespace vantorim::fileinfo

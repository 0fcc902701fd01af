#pragma once
// The option page of mode 10: the linked renaming library to use and its
// description.

#include "core/app/Settings.h"
#include "gui/common/LangText.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vantorim::rename {

class TLibraryPage : public QWidget, public common::LanguageAware {
  Q_OBJECT
public:
  explicit TLibraryPage(QWidget* parent = nullptr);

  void setLanguage(app::TLanguage value) { common::LanguageAware::setLanguage(value); }
  // Refills the box with the linked libraries, in order.
  void setLibraries(const QStringList& names);
  QString library() const;

  QComboBox* libraryBox() const { return m_box; }
  QPlainTextEdit* descriptionField() const { return m_description; }
  QPushButton* descriptionButton() const { return m_button; }

  // Loads the library and shows its description, or says that it was not found.
  void showDescription();

signals:
  void libraryChanged();

protected:
  void applyLanguage() override;

private:
  QLabel* m_boxLabel;
  QComboBox* m_box;
  QLabel* m_descriptionLabel;
  QPlainTextEdit* m_description;
  QPushButton* m_button;
};

}  // namespace vantorim::rename

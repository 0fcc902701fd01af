#pragma once
// The "MP3" layer of the rename panel: the form of the names built from the
// ID3 tags of the files, the tag of the focused file shown and edited, and the
// buttons of the tag write run, the sort run and the tag settings page.

#include "core/app/Settings.h"
#include "core/formats/ID3Tag.h"
#include "core/rename/TagRules.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vantorim::rename {

class TMp3Layer : public QWidget, public common::LanguageAware {
  Q_OBJECT
public:
  explicit TMp3Layer(QWidget* parent = nullptr);

  void setLanguage(app::TLanguage value) { common::LanguageAware::setLanguage(value); }
  Mp3NameForm nameForm() const;
  void setNameForm(Mp3NameForm form);
  // The word for a missing artist in the current language.
  QString unknownText() const;
  QGroupBox* formGroup() const { return m_forms; }

  // Shows the tag of `path` (empty or not an MP3 file: empty, disabled
  // fields). Unsaved edits of the shown tag are offered for saving first.
  // `reread` reads the tag again even when the file is the shown one.
  void showFile(const QString& path, bool reread = false);
  // Writes the shown fields into the shown file; false (after telling the
  // user) when that fails. The modified flag is cleared in either case.
  bool saveFields();
  // Forgets the unsaved edits (after a write run has replaced the tag).
  void dropEdits();
  bool modified() const { return m_modified; }
  QString shownFile() const { return m_tag.fileName(); }
  // The settings button: pressed shows the tag settings page.
  void setSettingsPressed(bool pressed);

  struct Controls {
    QPushButton* save;
    QPushButton* remove;
    QPushButton* write;
    QPushButton* sort;
    QToolButton* settings;
    QLineEdit* title;
    QLineEdit* artist;
    QLineEdit* album;
    QLineEdit* year;
    QLineEdit* comment;
    QComboBox* genre;
    QLineEdit* track;
    QWidget* trackUpDown;
    QGroupBox* version;
  };
  const Controls& controls() const { return c; }

signals:
  void nameFormChanged();
  void writeClicked();
  void sortClicked();
  void settingsToggled(bool pressed);

protected:
  void applyLanguage() override;

private:
  void edited();
  void versionPicked(int index);
  void setFieldsEnabled(bool on);

  Controls c{};
  formats::TID3Tag m_tag;
  bool m_modified = false;
  bool m_showing = false;  // fields are filled from the tag, not edited
  common::CaptionTable m_captions;
  common::PanelKit m_kit;  // its captions are run on every language change
  QGroupBox* m_forms = nullptr;
};

}  // namespace vantorim::rename

#pragma once
// The "MP3" layer of the rename panel: the form of the names built from the
// ID3 tags of the files.

#include "core/app/Settings.h"
#include "core/rename/TagRules.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"

#include <QWidget>

class QGroupBox;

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

signals:
  void nameFormChanged();

protected:
  void applyLanguage() override;

private:
  common::CaptionTable m_captions;
  common::PanelKit m_kit;  // its captions are run on every language change
  QGroupBox* m_forms = nullptr;
};

}  // namespace vantorim::rename

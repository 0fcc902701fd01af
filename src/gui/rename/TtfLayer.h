#pragma once
// The "TTF" layer of the rename panel: the names stored in the focused font
// and the warning against renaming installed fonts.

#include "core/app/Settings.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"

#include <QWidget>

class QLabel;

namespace vantorim::rename {

class TTtfLayer : public QWidget, public common::LanguageAware {
  Q_OBJECT
public:
  explicit TTtfLayer(QWidget* parent = nullptr);

  void setLanguage(app::TLanguage value) { common::LanguageAware::setLanguage(value); }
  // Shows the names of a ".ttf" file; any other file (or one without a full
  // name) empties the four values.
  void showFont(const QString& path);

  QLabel* copyrightValue() const { return m_values[0]; }
  QLabel* familyValue() const { return m_values[1]; }
  QLabel* styleValue() const { return m_values[2]; }
  QLabel* fullNameValue() const { return m_values[3]; }

protected:
  void applyLanguage() override;

private:
  common::CaptionTable m_captions;
  common::PanelKit m_kit;  // its captions are run on every language change
  QLabel* m_values[4] = {};
};

}  // namespace vantorim::rename

#pragma once
// The "Funktionen" layer of the rename panel: the list of calculation
// functions beside their codes, and the expression field the functions are
// added to by double-click.

#include "core/app/Settings.h"
#include "gui/common/LangText.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;

namespace vantorim::rename {

class TFunctionsLayer : public QWidget, public common::LanguageAware {
  Q_OBJECT
public:
  explicit TFunctionsLayer(QWidget* parent = nullptr);

  void setLanguage(app::TLanguage value) { common::LanguageAware::setLanguage(value); }
  QString expression() const;
  void setExpression(const QString& text);

  QListWidget* functionList() const { return m_functions; }
  QListWidget* codeList() const { return m_codes; }
  QLineEdit* expressionField() const { return m_expression; }

protected:
  void applyLanguage() override;

private:
  void addFunction(int line);

  QLabel* m_available;
  QListWidget* m_functions;
  QListWidget* m_codes;
  QLabel* m_explanation;
  QLabel* m_expressionLabel;
  QLineEdit* m_expression;
};

}  // namespace vantorim::rename

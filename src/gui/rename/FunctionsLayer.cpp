/*
 * Builds the functions layer. The left side holds a list of translated function names beside a
 * disabled list of their codes, both filled from functionListLines() one row per line. The right
 * side holds an explanation and the expression field. Double-clicking a name passes its row to
 * addFunctionToExpression, which returns the new expression text. applyLanguage sets the names by
 * row index, so the list must keep the order and count of functionListLines().
 */
#include "gui/rename/FunctionsLayer.h"

#include "core/rename/NameFunctions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace vantorim::rename {

namespace {
const char* kContext = "TFunctionsLayer";
}

TFunctionsLayer::TFunctionsLayer(QWidget* parent) : QWidget(parent), common::LanguageAware(app::lgEnglish) {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(4, 2, 4, 2);

  auto* left = new QVBoxLayout;
  left->setSpacing(2);
  auto* head = new QHBoxLayout;
  auto* info = new QLabel(this);
  info->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
  m_available = new QLabel(this);
  head->addWidget(info);
  head->addWidget(m_available, 1);
  left->addLayout(head);
  auto* lists = new QHBoxLayout;
  lists->setSpacing(2);
  m_functions = new QListWidget(this);
  m_functions->setObjectName(QStringLiteral("FunctionList"));
  m_functions->setMinimumWidth(200);
  m_codes = new QListWidget(this);
  m_codes->setObjectName(QStringLiteral("CodeList"));
  // Disabled, so the codes are only shown and can't be picked. The scroll link below runs only
  // from the function list to this one.
  m_codes->setEnabled(false);
  m_codes->setMaximumWidth(110);
  for (const FunctionListLine& line : functionListLines()) {
    m_functions->addItem(QString());
    // Codes are read as Latin-1 and are never translated, unlike the names beside them, which are
    // added empty here and get their text in applyLanguage.
    m_codes->addItem(QString::fromLatin1(line.code));
  }
  // The two lists scroll together, line by line aligned.
  connect(m_functions->verticalScrollBar(), &QScrollBar::valueChanged, m_codes->verticalScrollBar(),
          &QScrollBar::setValue);
  lists->addWidget(m_functions, 2);
  lists->addWidget(m_codes, 1);
  left->addLayout(lists, 1);
  outer->addLayout(left, 3);

  auto* right = new QVBoxLayout;
  m_explanation = new QLabel(this);
  m_explanation->setWordWrap(true);
  m_expressionLabel = new QLabel(this);
  m_expression = new QLineEdit(QStringLiteral("<N>"), this);
  m_expression->setObjectName(QStringLiteral("ExpressionField"));
  m_expressionLabel->setBuddy(m_expression);
  right->addWidget(m_explanation);
  right->addSpacing(8);
  right->addWidget(m_expressionLabel);
  right->addWidget(m_expression);
  right->addStretch(1);
  outer->addLayout(right, 2);

  connect(m_functions, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { addFunction(m_functions->row(item)); });
  setLanguage(app::lgGerman);
}

QString TFunctionsLayer::expression() const { return m_expression->text(); }

void TFunctionsLayer::setExpression(const QString& text) { m_expression->setText(text); }

void TFunctionsLayer::addFunction(int line) {
  const QString e = addFunctionToExpression(m_expression->text(), line);
  // setText clears the undo history and moves the cursor to the end, so it is skipped when the
  // double-click added nothing.
  if (e != m_expression->text()) m_expression->setText(e);
}

void TFunctionsLayer::applyLanguage() {
  m_available->setText(text(kContext, "Available functions"));
  const auto& lines = functionListLines();
  // Row i gets the translation of line i's English name.
  for (int i = 0; i < lines.size(); ++i) m_functions->item(i)->setText(text(kContext, lines.at(i).english));
  m_explanation->setText(text(kContext,
                              "The substitute symbol x must be replaced by a numerical value, ? by one or more "
                              "signs. The functions can be selected via doubleclick."));
  m_expressionLabel->setText(text(kContext, "Computation function for new names"));
}

}  // namespace vantorim::rename

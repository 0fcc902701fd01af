#include "gui/rename/TtfLayer.h"

#include "core/formats/TTFInfo.h"
#include "gui/common/TrueTypeIcons.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vantorim::rename {

namespace {
const char* kContext = "TTtfLayer";
}

TTtfLayer::TTtfLayer(QWidget* parent)
    : QWidget(parent), common::LanguageAware(app::lgEnglish), m_kit(m_captions, kContext, [this] { return language(); }) {
  common::PanelKit& kit = m_kit;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(common::panel_layout::kMargin, 2, common::panel_layout::kMargin, 2);
  auto* title = new QLabel(QStringLiteral("TrueTypeFonts"), this);
  QFont big = title->font();
  big.setPointSize(16);
  title->setFont(big);
  title->setAlignment(Qt::AlignCenter);
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(common::trueTypeIconLabel(this, common::TrueTypeIcon::Left));
  titleRow->addWidget(title, 1);
  titleRow->addWidget(common::trueTypeIconLabel(this, common::TrueTypeIcon::Right));
  outer->addLayout(titleRow);

  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  const char* names[4] = {"Copyright", "Name", "Name Of Style", "Complete Name"};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(kit.label(this, names[i]), i, 0, Qt::AlignTop);
    m_values[i] = new QLabel(this);
    m_values[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(m_values[i], i, 1);
  }
  m_values[0]->setWordWrap(true);
  m_values[0]->setObjectName(QStringLiteral("FontCopyright"));
  m_values[3]->setObjectName(QStringLiteral("FontFullName"));
  outer->addLayout(grid);

  auto* warning = kit.label(this, "Warning !");
  QFont bold = warning->font();
  bold.setBold(true);
  bold.setPointSize(12);
  warning->setFont(bold);
  warning->setStyleSheet(QStringLiteral("color: red"));
  outer->addWidget(warning);
  auto* warningText = kit.label(this,
                                "Do not rename ttf-files that are already installed. Otherwise it is possible that the "
                                "system can not find the installed ttf-files any more.");
  warningText->setWordWrap(true);
  outer->addWidget(warningText);
  outer->addStretch(1);
  // Set last, once every captioned label exists.
  setLanguage(app::lgGerman);
}

void TTtfLayer::showFont(const QString& path) {
  formats::TTTFInfo info;
  // The suffix test ignores case, so FONT.TTF counts as a font.
  const bool isFont = QFileInfo(path).suffix().compare(QLatin1String("ttf"), Qt::CaseInsensitive) == 0;
  if (isFont) info.setFilename(path);  // a font that cannot be read shows no names
  // An empty full name stands for a file that yielded no names, and clears all four values.
  if (!isFont || info.fullName().isEmpty()) {
    for (QLabel* v : m_values) v->clear();
    return;
  }
  m_values[0]->setText(info.copyright());
  m_values[1]->setText(info.familyName() + u' ');
  m_values[2]->setText(info.styleName() + u' ');
  m_values[3]->setText(info.fullName() + u' ');
}

void TTtfLayer::applyLanguage() { m_captions.apply(); }

}  // namespace vantorim::rename

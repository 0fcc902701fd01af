#include "gui/rename/Mp3Layer.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace vantorim::rename {

namespace {
const char* kContext = "TMp3Layer";
}

TMp3Layer::TMp3Layer(QWidget* parent)
    : QWidget(parent), common::LanguageAware(app::lgEnglish), m_kit(m_captions, kContext, [this] { return language(); }) {
  common::PanelKit& kit = m_kit;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(common::panel_layout::kMargin, 2, common::panel_layout::kMargin, 2);
  m_forms = kit.radioGroup(this, " Rename to: ",
                           {"Artist + Title", "Title + Artist", "Track + Artist + Title", "Track + Title + Artist"}, 1,
                           nullptr, [this](int) { emit nameFormChanged(); });
  m_forms->setObjectName(QStringLiteral("Mp3NameForm"));
  kit.hint(m_forms, "Here you can choose the form of the new filename.");
  outer->addWidget(m_forms);
  outer->addStretch(1);
  setLanguage(app::lgGerman);
}

Mp3NameForm TMp3Layer::nameForm() const { return static_cast<Mp3NameForm>(common::PanelKit::radioIndex(m_forms)); }

void TMp3Layer::setNameForm(Mp3NameForm form) { common::PanelKit::setRadio(m_forms, static_cast<int>(form)); }

QString TMp3Layer::unknownText() const { return text(kContext, "Unknown"); }

void TMp3Layer::applyLanguage() { m_captions.apply(); }

}  // namespace vantorim::rename

/*
 * Shows an editable list of library names, a read-only description box and a button. Any change of
 * the chosen text emits libraryChanged. The button passes the current text to describeLibrary. On
 * success the description replaces the box content; on error a warning in the page's language is
 * shown instead.
 */
#include "gui/rename/LibraryPage.h"

#include "core/rename/RenamingLibrary.h"
#include "gui/common/DialogService.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantorim::rename {

namespace {
const char* kContext = "TLibraryPage";
}

TLibraryPage::TLibraryPage(QWidget* parent) : QWidget(parent), common::LanguageAware(app::lgEnglish) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  m_boxLabel = new QLabel(this);
  m_box = new QComboBox(this);
  m_box->setEditable(true);
  m_box->setInsertPolicy(QComboBox::NoInsert);
  m_descriptionLabel = new QLabel(this);
  m_description = new QPlainTextEdit(this);
  m_description->setReadOnly(true);
  m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_description->setFrameShadow(QFrame::Sunken);
  m_description->setMinimumHeight(36);
  m_button = new QPushButton(this);
  v->addWidget(m_boxLabel);
  v->addWidget(m_box);
  v->addWidget(m_descriptionLabel);
  v->addWidget(m_description, 1);
  v->addWidget(m_button, 0, Qt::AlignLeft);
  m_boxLabel->setBuddy(m_box);
  // Fires for typed text too, since the box is editable.
  connect(m_box, &QComboBox::currentTextChanged, this, [this] { emit libraryChanged(); });
  connect(m_button, &QPushButton::clicked, this, [this] { showDescription(); });
  setLanguage(app::lgGerman);
}

void TLibraryPage::setLibraries(const QStringList& names) {
  // Blocked so that refilling the list does not emit libraryChanged.
  const QSignalBlocker block(m_box);
  m_box->clear();
  m_box->addItems(names);
}

QString TLibraryPage::library() const { return m_box->currentText(); }

void TLibraryPage::showDescription() {
  const LibraryDescription d = describeLibrary(library());
  if (d.error != LibraryError::None) {
    // The error is mapped to a message source and translated into the page's current language.
    const QString msg = common::langText(language(), "vantorim::rename", libraryMessageSource(d.error));
    // The typed library name replaces %1 only where the message contains one. Messages without %1
    // are shown as they are.
    common::LangMessageDlg(msg.contains(QLatin1String("%1")) ? msg.arg(library()) : msg, common::mtWarning,
                           {common::mbOK}, language());
    // After an error the description box keeps its previous text.
    return;
  }
  m_description->setPlainText(d.text);
}

void TLibraryPage::applyLanguage() {
  m_boxLabel->setText(text(kContext, "External DLL To Use"));
  m_descriptionLabel->setText(text(kContext, "Description Of Function"));
  m_button->setText(text(kContext, "Show Description Of Function"));
}

}  // namespace vantorim::rename

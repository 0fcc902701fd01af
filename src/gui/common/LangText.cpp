/*
 * Translates texts per call, apart from the installed translators. Each language gets its own list
 * of QTranslator objects, loaded on first use, and langText asks them in turn. languageCode yields
 * the code used both in the translation file names and for the locale, so both lookups agree.
 */
#include "gui/common/LangText.h"

#include "core/platform/DataFolder.h"

#include <QDir>
#include <QTranslator>

#include <memory>
#include <vector>

namespace vantorim::common {

// Keeps the system locale when it speaks the language, e.g. a de_AT system stays de_AT for German;
// otherwise QLocale picks the language's default territory.
QLocale localeFor(app::TLanguage language) {
  const QLocale::Language wanted = QLocale(languageCode(language)).language();
  const QLocale system = QLocale::system();
  return system.language() == wanted ? system : QLocale(wanted);
}

void applyLocaleOf(app::TLanguage language) { QLocale::setDefault(localeFor(language)); }

namespace {

using TranslatorList = std::vector<std::unique_ptr<QTranslator>>;

const TranslatorList& translatorsFor(app::TLanguage language) {
  // One list and flag per language slot, filled on first use and kept for the whole run; the lists
  // own their translators.
  static TranslatorList lists[5];
  static bool loaded[5] = {};
  // Any language value of 5 or more uses slot 3.
  const int i = static_cast<int>(language) < 5 ? static_cast<int>(language) : 3;
  if (!loaded[i]) {
    // Set before loading, so a folder without matching files is not scanned again.
    loaded[i] = true;
    const QDir dir(platform::translationFolder());
    const QString code = languageCode(static_cast<app::TLanguage>(i));
    for (const QString& file : dir.entryList({"*_" + code + ".qm"}, QDir::Files)) {
      auto t = std::make_unique<QTranslator>();
      // Files that fail to load are dropped; the rest are asked in entryList's order.
      if (t->load(dir.filePath(file))) lists[i].push_back(std::move(t));
    }
  }
  return lists[i];
}

}  // namespace

QString languageCode(app::TLanguage language) {
  switch (language) {
    case app::lgDutch: return QStringLiteral("nl");
    case app::lgEnglish: return QStringLiteral("en");
    case app::lgFrench: return QStringLiteral("fr");
    case app::lgGerman: return QStringLiteral("de");
    case app::lgSpanish: return QStringLiteral("es");
  }
  // Values outside the five cases fall back to "de".
  return QStringLiteral("de");
}

QString langText(app::TLanguage language, const char* context, const char* source) {
  if (language == app::lgEnglish) return QString::fromUtf8(source);
  for (const auto& t : translatorsFor(language)) {
    const QString s = t->translate(context, source);
    // The first translator with a non-empty answer wins; a null or empty result means that file
    // has no entry.
    if (!s.isNull() && !s.isEmpty()) return s;
  }
  return QString::fromUtf8(source);
}

}  // namespace vantorim::common

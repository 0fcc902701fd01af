/*
 * Puts the errno reasons of failure messages into the window's language. A fixed table pairs
 * common errno values with English source texts in the SystemErrors translation context.
 * systemReasonText looks one value up in that table and otherwise falls back to the platform's own
 * text. translateSystemReasons rewrites whole messages by replacing each platform text with its
 * translation. failureLine and failureLines build the lines of a failure report from each item's
 * displayed path and error text.
 */
#include "gui/common/SystemErrorText.h"

#include "core/common/ErrorText.h"
#include "core/common/RunHooks.h"
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "gui/common/LangText.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace vantorim::common {

namespace {

constexpr const char* kContext = "SystemErrors";

struct Reason {
  int err;
  const char* english;  // the source text of the translations
};

// The reasons a file operation meets most; the English texts are the C library's.
const Reason kReasons[] = {
    {ENOENT, QT_TRANSLATE_NOOP("SystemErrors", "No such file or directory")},
    {EACCES, QT_TRANSLATE_NOOP("SystemErrors", "Permission denied")},
    {EPERM, QT_TRANSLATE_NOOP("SystemErrors", "Operation not permitted")},
    {EEXIST, QT_TRANSLATE_NOOP("SystemErrors", "File exists")},
    {ENOSPC, QT_TRANSLATE_NOOP("SystemErrors", "No space left on device")},
    {EROFS, QT_TRANSLATE_NOOP("SystemErrors", "Read-only file system")},
    {EIO, QT_TRANSLATE_NOOP("SystemErrors", "Input/output error")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemErrors", "Not a directory")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemErrors", "Is a directory")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SystemErrors", "File name too long")},
    {EXDEV, QT_TRANSLATE_NOOP("SystemErrors", "Invalid cross-device link")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("SystemErrors", "Directory not empty")},
    {ELOOP, QT_TRANSLATE_NOOP("SystemErrors", "Too many levels of symbolic links")},
    {EDQUOT, QT_TRANSLATE_NOOP("SystemErrors", "Disk quota exceeded")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemErrors", "Device or resource busy")},
    {EINVAL, QT_TRANSLATE_NOOP("SystemErrors", "Invalid argument")},
};

}  // namespace

QString systemReasonText(int err, app::TLanguage language) {
  // A linear scan of the table; an errno not listed comes back in the platform's wording,
  // untranslated.
  for (const Reason& r : kReasons)
    if (r.err == err) return langText(language, kContext, r.english);
  return platform::systemErrorText(err);
}

QString translateSystemReasons(const QString& message, app::TLanguage language) {
  // English and empty messages come back unchanged, without building the pairs.
  if (language == app::lgEnglish || message.isEmpty()) return message;
  // The text the core wrote (the C library's, which may differ from the source
  // texts above) and its translation; longer texts first, so that no reason is
  // replaced inside a longer one.
  std::vector<std::pair<QString, QString>> pairs;
  for (const Reason& r : kReasons) {
    const QString shown = platform::systemErrorText(r.err);
    const QString translated = langText(language, kContext, r.english);
    // Pairs whose translation equals the platform text are dropped, since replacing them would
    // change nothing; an empty platform text is skipped.
    if (!shown.isEmpty() && translated != shown) pairs.emplace_back(shown, translated);
  }
  // stable_sort keeps the table order among texts of the same length.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  QString out = message;
  for (const auto& [shown, translated] : pairs) out.replace(shown, translated);
  return out;
}

QString failureLine(const ItemFailure& failure, app::TLanguage language) {
  return platform::displayPath(failure.oldPath) + QStringLiteral(": ") + errorText(failure, language);
}

QStringList failureLines(const std::vector<ItemFailure>& failures, app::TLanguage language, int limit) {
  QStringList lines;
  // limit caps the count: the default gives a line for every failure, and a limit of 0 or less
  // gives none.
  for (std::size_t i = 0; i < failures.size() && int(i) < limit; ++i) lines << failureLine(failures[i], language);
  return lines;
}

}  // namespace vantorim::common

/*
 * Holds the small explorer rules: size text, shortcut naming, mark-all selection and the repeat
 * filter for change notifications. Each is a pure function of its arguments, except the filter,
 * which keeps the last notification it accepted.
 */
#include "core/app/ExplorerRules.h"

#include "core/app/NameFilter.h"

namespace vantorim::app {

QString FormatByteSize(std::int64_t n, const QLocale& locale) {
  if (n <= 0) return {};
  QLocale loc = locale;
  loc.setNumberOptions(QLocale::OmitGroupSeparator);
  constexpr std::int64_t KB = 1024, MB = KB * 1024, GB = MB * 1024;
  // For example, 1023 gives "1023 Bytes", and 1536 gives 1536/1024 = 1.50 followed by " KB".
  if (n < KB) return QStringLiteral("%1 Bytes").arg(n);
  if (n < MB) return loc.toString(double(n) / KB, 'f', 2) + QStringLiteral(" KB");
  if (n < GB) return loc.toString(double(n) / MB, 'f', 2) + QStringLiteral(" MB");
  return loc.toString(double(n) / GB, 'f', 2) + QStringLiteral(" GB");
}

QString MakeShortcutName(const QString& folder, const QString& name, const QString& plainPrefix,
                         const QString& numberedPrefix,
                         const std::function<bool(const QString&)>& exists) {
  QString base = folder;
  while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) base.chop(1);
  if (base != QLatin1String("/")) base += QLatin1Char('/');
  QString candidate = base + plainPrefix + QLatin1Char(' ') + name;
  // The plain name is tried first, then numbers 1 to 20. When number 20 also exists, i becomes 21
  // and the function gives up, after 21 candidates in all.
  for (int i = 1; exists(candidate); ++i) {
    if (i > 20) return {};
    candidate = base + QString(numberedPrefix).replace(QLatin1String("%d"), QString::number(i)) +
                QLatin1Char(' ') + name;
  }
  return candidate;
}

bool markAllSelects(bool isFolder, const QString& name, bool foldersPage) {
  // The name is lowercased first, so "Backup.ZIP" counts as a zip. On the folders page a zip
  // folder is left unselected; on other pages it is selected along with files.
  const bool zip = extensionOf(name.toLower()) == QLatin1String(".zip");
  if (foldersPage) return isFolder && !zip;
  return !isFolder || zip;
}

// Only the most recent notification is remembered. The sequence A, B, A therefore passes all
// three, and only back-to-back equal calls are dropped.
bool DuplicateNotificationFilter::accept(std::uint32_t code, const QString& path1,
                                         const QString& path2) {
  // Paths are compared exactly: names on this file system are case-sensitive.
  if (m_has && code == m_code && path1 == m_path1 && path2 == m_path2) return false;
  m_has = true;
  m_code = code;
  m_path1 = path1;
  m_path2 = path2;
  return true;
}

}  // namespace vantorim::app

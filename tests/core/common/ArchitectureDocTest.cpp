// docs/architecture.md names the file that carries out each part it
// describes; every such path must still lead to a file or folder, so that a
// move or a rename in the sources shows up as a stale document.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

QString sourceRoot() { return QDir::cleanPath(QStringLiteral(VANTORIM_TEST_DATA_DIR "/../..")); }

// A path as the document writes it: relative to the repository, to src/ or
// to src/core/; "Name.*" stands for the header and the source of a unit.
bool leadsSomewhere(const QString& written) {
  const bool unit = written.endsWith(QLatin1String(".*"));
  const QString path = unit ? written.chopped(2) : written;
  for (const QString& base : {QString(), QStringLiteral("src/"), QStringLiteral("src/core/")}) {
    const QString full = sourceRoot() + u'/' + base + path;
    if (!unit && QFileInfo::exists(full)) return true;
    // A unit by its name alone ("core/rename/NameDiff") or with ".*".
    if (QFileInfo::exists(full + ".h") || QFileInfo::exists(full + ".cpp")) return true;
  }
  return false;
}

}  // namespace

TEST(ArchitectureDoc, EveryFileItNamesExists) {
  QFile doc(sourceRoot() + QStringLiteral("/docs/architecture.md"));
  ASSERT_TRUE(doc.open(QIODevice::ReadOnly)) << doc.fileName().toStdString();
  const QString text = QString::fromUtf8(doc.readAll());
  // Code spans that look like a path in the tree: letters, digits, '_', '.',
  // '/' and a closing ".*"; placeholders such as <area> are left out.
  static const QRegularExpression span(
      QStringLiteral("`((?:src|core|gui|cli|cmake|tests|docs)/[A-Za-z0-9_./]+(?:\\.\\*)?)`"));
  QStringList stale;
  int checked = 0;
  for (auto it = span.globalMatch(text); it.hasNext();) {
    const QString path = it.next().captured(1);
    ++checked;
    if (!leadsSomewhere(path)) stale << path;
  }
  EXPECT_GT(checked, 40);  // the document names its files
  EXPECT_TRUE(stale.isEmpty()) << stale.join(QStringLiteral(", ")).toStdString();
}

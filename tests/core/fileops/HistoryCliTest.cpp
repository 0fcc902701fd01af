// vantorim-cli history and undo over the journal: runs made by the command
// line are listed newest first with whether they can be undone, a file is
// found where it went, the newest or an earlier run is undone, the undo undone
// again (redo), and a change that no longer verifies is refused with its reason.

#include "core/common/Journal.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using vantorim::test::readAll;
using vantorim::test::TempDir;

namespace {

// Each test has a journal of its own: the command line inherits XDG_DATA_HOME.
class HistoryCli : public ::testing::Test {
protected:
  void SetUp() override {
    m_oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
  }
  void TearDown() override { qputenv("XDG_DATA_HOME", m_oldData); }

  // Upper-cases the name of `file` (a.txt -> A.txt) as a run of its own.
  void upper(const QString& file) {
    const auto r = vantorim::test::runCli(
        {"rename", "--mode", "case", "--case", "upper", "--log", m_data.path("Protokoll.txt"), file});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  }
  QJsonArray runs(const QStringList& more = {}) {
    const auto r = vantorim::test::runCli(QStringList{"history", "--json"} + more);
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    return doc.object().value("runs").toArray();
  }
  QStringList names() const { return QDir(m_files.path()).entryList(QDir::Files, QDir::Name); }

  TempDir m_data;
  TempDir m_files;
  QByteArray m_oldData;
};

TEST_F(HistoryCli, ListsFindsUndoesEarlierAndNewestAndRedoes) {
  const QString a = m_files.write("a.txt", "A"), b = m_files.write("b.txt", "B");
  upper(a);
  upper(b);
  ASSERT_EQ(names(), QStringList({"A.txt", "B.txt"}));

  QJsonArray list = runs();
  ASSERT_EQ(list.size(), 2);
  const qint64 older = qint64(list[1].toObject().value("id").toDouble());
  const qint64 newer = qint64(list[0].toObject().value("id").toDouble());
  EXPECT_GT(newer, older);  // newest first
  for (const QJsonValue& v : list) {
    const QJsonObject run = v.toObject();
    EXPECT_EQ(run.value("tool").toString(), "rename");
    EXPECT_EQ(run.value("state").toString(), "finished");
    EXPECT_EQ(run.value("done").toInt(), 1);
    EXPECT_EQ(run.value("undo").toObject().value("status").toString(), "undoable");
    EXPECT_FALSE(run.value("started").toString().isEmpty());
  }
  const auto text = vantorim::test::runCli({"history"});
  EXPECT_EQ(text.rc, 0);
  EXPECT_EQ(text.out.count('\n'), 2) << text.out.toStdString();
  EXPECT_TRUE(text.out.contains("1 done, 0 failed")) << text.out.toStdString();
  EXPECT_EQ(vantorim::test::runCli({"history", "--limit", "1", "--json"}).json().value("runs").toArray().size(), 1);

  // Where did a.txt go: to A.txt in the older run.
  const auto found = vantorim::test::runCli({"history", "--file", "a.txt"});
  EXPECT_EQ(found.rc, 0);
  EXPECT_TRUE(found.out.contains(QStringLiteral("run %1 ").arg(older).toUtf8())) << found.out.toStdString();
  EXPECT_TRUE(found.out.contains((a + " -> " + m_files.path("A.txt")).toUtf8())) << found.out.toStdString();
  EXPECT_FALSE(found.out.contains("b.txt"));
  const QJsonArray changes = vantorim::test::runCli({"history", "--file", "a.txt", "--json"})
                                 .json().value("changes").toArray();
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes[0].toObject().value("run").toInteger(), older);
  EXPECT_EQ(changes[0].toObject().value("kind").toString(), "moved");
  EXPECT_EQ(changes[0].toObject().value("target").toString(), m_files.path("A.txt"));

  // The earlier run first, by its number; the newer one stays.
  const auto preview = vantorim::test::runCli({"undo", QString::number(older), "--preview"});
  EXPECT_EQ(preview.rc, 0) << preview.err.toStdString();
  EXPECT_TRUE(preview.out.contains(("back: " + m_files.path("A.txt") + " -> " + a).toUtf8())) << preview.out.toStdString();
  EXPECT_EQ(names(), QStringList({"A.txt", "B.txt"}));  // a preview changes nothing
  const auto undoOlder = vantorim::test::runCli({"undo", QString::number(older)});
  EXPECT_EQ(undoOlder.rc, 0) << undoOlder.err.toStdString();
  EXPECT_EQ(names(), QStringList({"B.txt", "a.txt"}));
  EXPECT_EQ(readAll(a), "A");

  list = runs();
  ASSERT_EQ(list.size(), 3);
  const qint64 undoRun = qint64(list[0].toObject().value("id").toDouble());
  EXPECT_EQ(list[0].toObject().value("tool").toString(), "undo");
  EXPECT_EQ(list[0].toObject().value("undoOf").toInteger(), older);
  EXPECT_EQ(list[2].toObject().value("undo").toObject().value("undoneBy").toInteger(), undoRun);
  EXPECT_TRUE(vantorim::test::runCli({"history"}).out.contains(QStringLiteral("undone by run %1").arg(undoRun).toUtf8()));
  // An undone run is not undone twice.
  EXPECT_EQ(vantorim::test::runCli({"undo", QString::number(older)}).rc, 2);

  // Without a number: the newest undoable run is the undo itself, so this is a redo.
  const auto redo = vantorim::test::runCli({"undo"});
  EXPECT_EQ(redo.rc, 0) << redo.err.toStdString();
  EXPECT_EQ(names(), QStringList({"A.txt", "B.txt"}));
  // The newer rename is still undoable by its number: no later run touched its file.
  EXPECT_EQ(vantorim::test::runCli({"undo", QString::number(newer)}).rc, 0);
  EXPECT_EQ(names(), QStringList({"A.txt", "b.txt"}));
  EXPECT_EQ(readAll(b), "B");
}

TEST_F(HistoryCli, RefusedChangeExitsOneWithItsReason) {
  const QString a = m_files.write("a.txt", "A"), c = m_files.write("c.txt", "C");
  ASSERT_EQ(vantorim::test::runCli(
                {"rename", "--mode", "case", "--case", "upper", "--log", m_data.path("Protokoll.txt"), a, c})
                .rc,
            0);
  ASSERT_EQ(names(), QStringList({"A.txt", "C.txt"}));
  m_files.write("a.txt", "someone else's");  // the old place of one file is taken

  const QJsonObject undo = runs()[0].toObject().value("undo").toObject();
  EXPECT_EQ(undo.value("status").toString(), "partly");
  EXPECT_EQ(undo.value("possible").toInt(), 1);
  EXPECT_EQ(undo.value("total").toInt(), 2);
  EXPECT_TRUE(undo.value("why").toString().contains("is taken")) << undo.value("why").toString().toStdString();
  EXPECT_TRUE(vantorim::test::runCli({"history"}).out.contains("partly undoable: 1 of 2 (why: "));

  const auto preview = vantorim::test::runCli({"undo", "--preview"});
  EXPECT_EQ(preview.rc, 1);
  EXPECT_TRUE(preview.out.contains("refused: ") && preview.out.contains("is taken")) << preview.out.toStdString();
  EXPECT_TRUE(preview.out.contains("back: ")) << preview.out.toStdString();

  const auto r = vantorim::test::runCli({"undo", "--quiet"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_TRUE(r.err.contains(("not undone: " + m_files.path("A.txt") + " -> " + a + ": ").toUtf8()))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("is taken")) << r.err.toStdString();
  EXPECT_EQ(names(), QStringList({"A.txt", "a.txt", "c.txt"}));
  EXPECT_EQ(readAll(a), "someone else's");
  EXPECT_EQ(readAll(m_files.path("A.txt")), "A");
}

TEST_F(HistoryCli, NothingToUndoAndNoSuchRunExitTwo) {
  EXPECT_EQ(vantorim::test::runCli({"undo"}).rc, 2);  // an empty journal
  const auto empty = vantorim::test::runCli({"history"});
  EXPECT_EQ(empty.rc, 0);
  EXPECT_TRUE(empty.out.isEmpty());
  upper(m_files.write("a.txt", "A"));
  struct Case {
    QStringList args;
    const char* says;
  };
  for (const Case& k : {Case{{"undo", "999"}, "no run 999"}, Case{{"undo", "x"}, "no run number"},
                        Case{{"undo", "1", "2"}, "one run number"}, Case{{"history", "--limit", "0"}, "--limit"}}) {
    const auto r = vantorim::test::runCli(k.args);
    EXPECT_EQ(r.rc, 2) << k.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(k.says)) << r.err.toStdString();
  }
  EXPECT_EQ(names(), QStringList({"A.txt"}));
}

TEST_F(HistoryCli, NamesThatAreNotUtf8AreShownWithReplacementCharacters) {
  using vantorim::platform::pathFromNative;
  m_files.write(pathFromNative(QByteArray("raw/r\xff.txt")), "R");
  ASSERT_EQ(vantorim::test::runCli({"rename", "--mode", "case", "--case", "upper", "--log",
                                    m_data.path("Protokoll.txt"), m_files.path("raw")})
                .rc,
            0);
  const auto r = vantorim::test::runCli({"history", "--file", "/raw/"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_TRUE(r.out.contains("r\xEF\xBF\xBD.txt -> ")) << r.out.toStdString();
  EXPECT_FALSE(r.out.contains('\xff'));
  const QJsonArray changes = vantorim::test::runCli({"history", "--file", "/raw/", "--json"})
                                 .json().value("changes").toArray();
  ASSERT_EQ(changes.size(), 1);
  EXPECT_TRUE(changes[0].toObject().value("path").toString().endsWith(QStringLiteral("/raw/r\uFFFD.txt")));
  // Undone by the journal with the real bytes.
  EXPECT_EQ(vantorim::test::runCli({"undo"}).rc, 0);
  EXPECT_EQ(readAll(m_files.path(pathFromNative(QByteArray("raw/r\xff.txt")))), "R");
}

// A run killed part-way never ended: its row has no counts, yet its done
// changes are on record and can be undone.
TEST_F(HistoryCli, RunThatDidNotEndIsListedAndUndoneByNumber) {
  const QString a = m_files.write("a.txt", "A"), moved = m_files.path("z.txt");
  qint64 id = 0;
  {
    vantorim::common::Journal journal;
    ASSERT_TRUE(journal.open().ok);
    id = journal.beginRun("rename", {m_files.path() + '/'});
    ASSERT_GT(id, 0);
    vantorim::common::JournalChange change;
    change.kind = vantorim::common::ChangeKind::Moved;
    change.path = a;
    change.target = moved;
    QList<vantorim::common::JournalChange> added{change};
    ASSERT_TRUE(journal.writeBatch(id, added, {}).ok);
    ASSERT_TRUE(vantorim::platform::renameNoReplace(a, moved).ok);
    QList<vantorim::common::JournalChange> none;
    ASSERT_TRUE(journal.writeBatch(id, none, {{added[0].id, vantorim::platform::identityOf(moved), {}}}).ok);
  }  // then the process was killed: no finishRun
  const QJsonObject run = runs()[0].toObject();
  EXPECT_EQ(run.value("state").toString(), "did not end");
  EXPECT_EQ(run.value("undo").toObject().value("status").toString(), "undoable");
  const auto r = vantorim::test::runCli({"undo", QString::number(id)});
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  EXPECT_EQ(names(), QStringList({"a.txt"}));
}

}  // namespace

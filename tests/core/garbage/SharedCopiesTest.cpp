// Duplicates replaced by shared copies: reflinks on a file system that has
// them (a btrfs image made and mounted here), hard links anywhere, each
// verified right before and recorded in the journal so that undo makes
// independent files again with the copies' bytes, owner, mode and times.

#include "core/common/Journal.h"
#include "core/common/RunRecorder.h"
#include "core/common/ShareState.h"
#include "core/fileops/RunUndo.h"
#include "core/garbage/SharedCopies.h"
#include "core/platform/NativePath.h"
#include "core/platform/SharedCopy.h"
#include "support/JournalFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace vantorim;
using platform::ShareKind;
using test::readAll;
using test::TempDir;

namespace {

// Uses lstat, so a symbolic link reports its own status and not its target's. A failed call
// records a test failure naming the path but still returns the zeroed struct, so the comparisons
// that follow run on zeros.
struct stat statOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(platform::nativePath(path).constData(), &st), 0) << path.toStdString();
  return st;
}

// Sets a file's times to fixed instants in the past, and its mode.
void age(const QString& path, time_t seconds, long nanos, mode_t mode) {
  // The access time is set 500 seconds before the modification time and with half its nanoseconds,
  // so a restore that swapped or dropped one of them shows. For example, seconds 1500000000 and
  // nanos 123456789 give an access time of 1499999500 s and 61728394 ns. AT_SYMLINK_NOFOLLOW
  // changes a link itself rather than its target.
  const struct timespec times[2] = {{seconds - 500, nanos / 2}, {seconds, nanos}};
  ASSERT_EQ(::utimensat(AT_FDCWD, platform::nativePath(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
  ASSERT_EQ(::chmod(platform::nativePath(path).constData(), mode), 0);
}

// A btrfs volume in an image file, mounted below a temporary folder for the
// object's life; `error` says why not when it could not be made.
class LoopVolume {
public:
  // Each step that fails stores its reason in m_error and returns with m_mounted still false. ok()
  // is then false and the destructor does nothing. The root check comes first because both mount
  // and the later chown need it. The image is 128 << 20 = 134217728 bytes and lives in m_dir,
  // beside the mount point.
  LoopVolume() {
    if (::geteuid() != 0) {
      m_error = "mounting a loop image needs root";
      return;
    }
    // When folders are given, only those three are searched and PATH is not, since sbin folders
    // are often missing from it.
    const QString mkfs = QStandardPaths::findExecutable("mkfs.btrfs", {"/usr/sbin", "/sbin", "/usr/bin"});
    if (mkfs.isEmpty()) {
      m_error = "mkfs.btrfs is not installed (btrfs-progs)";
      return;
    }
    const QString image = m_dir.path("volume.img");
    m_mount = m_dir.mkdir("mnt");
    QFile f(image);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(qint64(128) << 20)) {
      m_error = "cannot make the image file";
      return;
    }
    // Closed before mkfs.btrfs and mount open the image themselves.
    f.close();
    if (const QString why = run(mkfs, {"-q", image}); !why.isEmpty()) {
      m_error = "mkfs.btrfs failed: " + why.toStdString();
      return;
    }
    if (const QString why = run("mount", {"-o", "loop", image, m_mount}); !why.isEmpty()) {
      m_error = "cannot mount a loop image here: " + why.toStdString();
      return;
    }
    m_mounted = true;
  }
  // The body runs before the m_dir member is destroyed, so the volume is unmounted before its
  // temporary folder is removed. A failed plain umount counts as a test failure, and umount -l
  // then detaches the volume anyway.
  ~LoopVolume() {
    if (!m_mounted) return;
    // A busy volume (a descriptor still closing) is let go lazily.
    if (const QString why = run("umount", {m_mount}); !why.isEmpty()) {
      ADD_FAILURE() << "umount: " << why.toStdString();
      run("umount", {"-l", m_mount});
    }
  }
  LoopVolume(const LoopVolume&) = delete;
  LoopVolume& operator=(const LoopVolume&) = delete;
  bool ok() const { return m_mounted; }
  const std::string& error() const { return m_error; }
  // path("") gives the mount point with a trailing slash, which is how the tests name the volume's
  // root.
  QString path(const QString& relative) const { return m_mount + '/' + relative; }
  // Creates the parent folders first and returns the full path. A short or failed write is a
  // non-fatal failure, and the file is closed when the QFile leaves scope.
  QString write(const QString& relative, const QByteArray& bytes) const {
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    return p;
  }

private:
  // An empty result means success. Otherwise the text says why: "did not finish" after 60000 ms,
  // or, for a crash or a nonzero exit code, the program's trimmed standard error.
  static QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return "did not finish";
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
      return QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return {};
  }
  // Owns both the image file and the mnt folder, and deletes them when the object goes.
  TempDir m_dir;
  QString m_mount;
  bool m_mounted = false;
  std::string m_error;
};

// The if has no braces, so this must be used as a statement in a test body, where GTEST_SKIP
// returns from the test with the volume's reason.
#define SKIP_WITHOUT_LOOP_VOLUME(volume) \
  if (!(volume).ok()) GTEST_SKIP() << "no btrfs loop volume: " << (volume).error()

// Tests read their runs back through the journal() that comes from test::OwnJournalTest.
class SharedCopies : public test::OwnJournalTest {
protected:
  void TearDown() override {
    // Clears the verification hook so that a hook a test leaves set cannot fire in the next test.
    platform::testseam::onShareVerified({});
    test::OwnJournalTest::TearDown();
  }
  // Searches root with the pattern "*" and marks each group's duplicates in place.
  // shareMarkedDuplicates then acts on those marks.
  static std::vector<garbage::DuplicateGroup> marked(const QString& root) {
    garbage::DuplicateSearchResult found = garbage::searchDuplicates({root}, "*");
    garbage::markDuplicatesForDeletion(found.groups);
    return found.groups;
  }
  qsizetype runsInJournal() { return journal()->runs().size(); }
  void replaceAndUndo(ShareKind kind, const QString& kept, const QStringList& copies,
                      const std::vector<garbage::DuplicateGroup>& groups);
};

// The copies replaced and undone on one volume: after the run each copy has
// the kept file's bytes shared as asked; after undo each is a file of its own
// again with its bytes, owner, mode and both times as they were.
}  // namespace

// Records the status of every copy and of the kept file, then shares, then checks the outcome,
// each copy, and the journal record. It then undoes the run and checks that every copy is
// independent again with its old metadata. bytesShared must be the file size times the number of
// copies. In the hard link test that is (13 + 70000 + 3) × 2 = 140032.
void SharedCopies::replaceAndUndo(ShareKind kind, const QString& kept, const QStringList& copies,
                                  const std::vector<garbage::DuplicateGroup>& groups) {
  std::vector<struct stat> before;
  for (const QString& c : copies) before.push_back(statOf(c));
  const struct stat keptBefore = statOf(kept);
  const QByteArray bytes = readAll(kept);

  const garbage::ShareOutcome out = garbage::shareMarkedDuplicates(groups, kind);
  ASSERT_FALSE(out.refused) << out.refusal.toStdString();
  // When the counts differ, the first skipped copy's reason is printed.
  ASSERT_EQ(out.replaced.size(), copies.size()) << (out.skipped.empty() ? "" : out.skipped[0].reason.toStdString());
  EXPECT_EQ(out.bytesShared, qint64(bytes.size()) * copies.size());
  ASSERT_GT(out.journal.run, 0);
  for (std::size_t i = 0; i < before.size(); ++i) {
    const struct stat now = statOf(copies[qsizetype(i)]);
    EXPECT_EQ(readAll(copies[qsizetype(i)]), bytes);
    // A hard link makes the copy the kept file's inode. A reflink gives the copy a new inode,
    // distinct from both its old one and the kept one, that still carries the copy's own owner,
    // group, mode and modification time.
    if (kind == ShareKind::HardLink) {
      EXPECT_EQ(now.st_ino, keptBefore.st_ino);
    } else {
      EXPECT_NE(now.st_ino, before[i].st_ino);  // a new entry
      EXPECT_NE(now.st_ino, keptBefore.st_ino);
      EXPECT_EQ(now.st_uid, before[i].st_uid);
      EXPECT_EQ(now.st_gid, before[i].st_gid);
      EXPECT_EQ(now.st_mode, before[i].st_mode);
      EXPECT_EQ(now.st_mtim.tv_sec, before[i].st_mtim.tv_sec);
      EXPECT_EQ(now.st_mtim.tv_nsec, before[i].st_mtim.tv_nsec);
    }
  }
  {
    const auto j = journal();
    // The run is recorded under the tool name "dedupe-share", reached the Finished state, and has
    // one done step per copy.
    const std::optional<common::JournalRun> run = j->run(out.journal.run);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->tool, "dedupe-share");
    EXPECT_EQ(run->state, common::RunState::Finished);
    EXPECT_EQ(run->done, copies.size());
  }

  // On failure the message shows the first problem's reason, or the general error if no problem
  // was listed.
  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(out.journal.run);
  ASSERT_TRUE(undone.complete()) << (undone.problems.isEmpty() ? undone.error.toStdString()
                                                                 : undone.problems[0].reason.toStdString());
  EXPECT_EQ(undone.restored, copies.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const struct stat now = statOf(copies[qsizetype(i)]);
    EXPECT_EQ(readAll(copies[qsizetype(i)]), bytes);
    // After undo each copy has its own inode with a single name. Its owner, mode, modification
    // time and access seconds are back as they were before the run.
    EXPECT_NE(now.st_ino, keptBefore.st_ino);
    EXPECT_EQ(now.st_nlink, 1u);
    EXPECT_EQ(now.st_uid, before[i].st_uid);
    EXPECT_EQ(now.st_gid, before[i].st_gid);
    EXPECT_EQ(now.st_mode, before[i].st_mode);
    EXPECT_EQ(now.st_mtim.tv_sec, before[i].st_mtim.tv_sec);
    EXPECT_EQ(now.st_mtim.tv_nsec, before[i].st_mtim.tv_nsec);
    EXPECT_EQ(now.st_atim.tv_sec, before[i].st_atim.tv_sec);
  }
  // The kept file keeps its inode and its bytes, and drops back to a single link.
  const struct stat keptAfter = statOf(kept);
  EXPECT_EQ(keptAfter.st_ino, keptBefore.st_ino);
  EXPECT_EQ(keptAfter.st_nlink, 1u);
  EXPECT_EQ(readAll(kept), bytes);
}

// Tries each folder in turn. GTEST_SKIP returns from the whole test, so a folder that does have
// reflinks ends the test before any later folder is tried.
TEST_F(SharedCopies, ReflinksAreRefusedWithTheReasonWhereTheFileSystemHasNone) {
  // The temporary folder (ext4 here) and tmpfs: neither shares data.
  TempDir files;
  QStringList folders{files.mkdir("disk")};
  std::unique_ptr<QTemporaryDir> shm;
  // /dev/shm is added only when it is writable and the temporary folder there could be made. The
  // unique_ptr removes that folder when the test ends.
  if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
    shm = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/vantorim-share-XXXXXX"));
    if (shm->isValid()) folders << shm->path();
  }
  for (const QString& folder : folders) {
    SCOPED_TRACE(folder.toStdString());
    const platform::OpResult probe = platform::reflinkSupport(folder);
    if (probe.ok) GTEST_SKIP() << "this file system has reflinks: " << folder.toStdString();
    EXPECT_EQ(probe.code, platform::ErrorCode::NoReflinks);
    EXPECT_TRUE(probe.error.contains("cannot share data")) << probe.error.toStdString();
    // The trial files are gone again.
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    const QByteArray bytes = "the same bytes in two files\n";
    {
      QFile a(folder + "/a.txt"), b(folder + "/b.txt");
      ASSERT_TRUE(a.open(QIODevice::WriteOnly) && a.write(bytes) == bytes.size());
      ASSERT_TRUE(b.open(QIODevice::WriteOnly) && b.write(bytes) == bytes.size());
    }
    // The copy's inode is remembered so that the later checks can prove neither the library call
    // nor the command line replaced it.
    const ino_t copyInode = statOf(folder + "/b.txt").st_ino;
    const std::vector<garbage::DuplicateGroup> groups = marked(folder);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_FALSE(garbage::reflinkSupportFor(groups).ok);
    const garbage::ShareOutcome out = garbage::shareMarkedDuplicates(groups, ShareKind::Reflink);
    EXPECT_TRUE(out.refused);
    EXPECT_TRUE(out.refusal.contains("no reflinks")) << out.refusal.toStdString();
    EXPECT_TRUE(out.replaced.isEmpty());
    EXPECT_EQ(out.journal.run, 0);
    // A refused run must not even begin a journal run.
    EXPECT_EQ(runsInJournal(), 0);  // nothing to do: history stays clean
    EXPECT_EQ(statOf(folder + "/b.txt").st_ino, copyInode);

    // Through the command line the same refusal gives exit code 2 and an explanation on standard
    // error.
    const test::CliRun cli = test::runCli({"dupes", "--reflink", "--quiet", folder});
    EXPECT_EQ(cli.rc, 2) << cli.err.toStdString();
    EXPECT_TRUE(cli.err.contains("nothing was replaced")) << cli.err.toStdString();
    EXPECT_EQ(statOf(folder + "/b.txt").st_ino, copyInode);
  }
}

// The kept file and both copies get mode 0644, because a hard link shares one mode across all its
// names. The copies' different times are what undo must bring back.
TEST_F(SharedCopies, HardLinksReplaceTheCopiesAndUndoMakesThemIndependentAgain) {
  TempDir files;
  const QByteArray bytes = QByteArray("shared bytes ") + QByteArray(70000, 'x') + "end";
  const QString kept = files.write("a/kept.bin", bytes);
  const QStringList copies{files.write("b/copy1.bin", bytes), files.write("c/copy2.bin", bytes)};
  age(copies[0], 1500000000, 123456789, 0644);
  age(copies[1], 1400000000, 5, 0644);
  ::chmod(platform::nativePath(kept).constData(), 0644);
  replaceAndUndo(ShareKind::HardLink, kept, copies, marked(files.path()));
}

// The copies differ from each other in mode (0640 and 0600) and in both times, and one has another
// owner. A reflinked copy must keep all of these through the run and the undo.
TEST_F(SharedCopies, ReflinksOnABtrfsImageAreReplacedAndUndone) {
  const LoopVolume volume;
  SKIP_WITHOUT_LOOP_VOLUME(volume);
  // The << part is evaluated only when the assertion fails, so reflinkSupport is called a second
  // time only to print its error.
  ASSERT_TRUE(platform::reflinkSupport(volume.path("")).ok) << platform::reflinkSupport(volume.path("")).error.toStdString();
  const QByteArray bytes = QByteArray(300000, 'r') + "tail";
  const QString kept = volume.write("a-keep/k.dat", bytes);
  const QStringList copies{volume.write("b-dup/one.dat", bytes), volume.write("b-dup/two.dat", bytes)};
  age(copies[0], 1600000000, 42, 0640);
  age(copies[1], 1300000000, 999999998, 0600);
  // A copy of another account keeps its owner (the run is root's).
  ASSERT_EQ(::chown(platform::nativePath(copies[1]).constData(), 65534, 65534), 0);
  const QByteArray keptBytes = readAll(kept);
  replaceAndUndo(ShareKind::Reflink, kept, copies, marked(volume.path("")));
  EXPECT_EQ(readAll(kept), keptBytes);
}

// Appending 4 bytes to the reflinked copy must leave the kept file's 9000 bytes as they were.
// out.replaced naming b.dat alone shows that a.dat was the file kept.
TEST_F(SharedCopies, AReflinkedCopyStaysIndependentOfItsKeptFile) {
  const LoopVolume volume;
  SKIP_WITHOUT_LOOP_VOLUME(volume);
  const QByteArray bytes = QByteArray(9000, 'q');
  const QString kept = volume.write("a.dat", bytes);
  const QString copy = volume.write("b.dat", bytes);
  const garbage::ShareOutcome out = garbage::shareMarkedDuplicates(marked(volume.path("")), ShareKind::Reflink);
  ASSERT_EQ(out.replaced, QStringList{copy});
  QFile f(copy);
  ASSERT_TRUE(f.open(QIODevice::Append) && f.write("more") == 4);
  f.close();
  EXPECT_EQ(readAll(kept), bytes);  // copy-on-write: the kept file is untouched
}

// Each case gets fresh files in its own folder, case0 to case2. The copy's state is read, the
// meddling is applied, and then replaceBySharedCopy is called directly with hard links. The call
// must fail with the case's code and leave both files and the folder as they were.
TEST_F(SharedCopies, ACopyThatDiffersOrChangesIsLeftAloneWithItsReason) {
  TempDir files;
  const QByteArray bytes = QByteArray(5000, 'm');
  struct Case {
    const char* name;
    // Runs after the copy's state has been read and before the replacement.
    std::function<void(const QString& kept, const QString& copy)> meddle;  // once compared
    platform::ErrorCode code;
  };
  const Case cases[] = {
      // Written between the comparison and the replacement: the rename never happens.
      {"changed after the comparison",
       [](const QString&, const QString& copy) {
         // The hook receives the copy's path once its content has been verified and writes 'X' at
         // offset 10. The write therefore lands inside replaceBySharedCopy, after the check. The
         // hook is cleared right after the call and again in TearDown.
         platform::testseam::onShareVerified([](const QString& c) {
           QFile f(c);
           ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(10) && f.write("X") == 1);
         });
         (void)copy;
       },
       platform::ErrorCode::ChangedWhileCompared},
      // Same size and times, another byte: the comparison finds it.
      {"another byte, same status",
       [](const QString&, const QString& copy) {
         // Changes the last of the 5000 bytes, offset 4999, then puts back the saved access and
         // modification times, so that size and times still match and only a byte comparison can
         // tell the difference.
         const struct stat st = statOf(copy);
         QFile f(copy);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(4999) && f.write("n") == 1);
         f.close();
         const struct timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, platform::nativePath(copy).constData(), times, 0), 0);
       },
       platform::ErrorCode::NotSameContent},
      // Another mode than the kept file: one file under both names cannot keep it.
      {"other permissions",
       [](const QString&, const QString& copy) { ::chmod(platform::nativePath(copy).constData(), 0600); },
       platform::ErrorCode::OwnerDiffers},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString dir = QStringLiteral("case%1").arg(n++);
    const QString kept = files.write(dir + "/a.bin", bytes);
    const QString copy = files.write(dir + "/b.bin", bytes);
    ::chmod(platform::nativePath(kept).constData(), 0644);
    ::chmod(platform::nativePath(copy).constData(), 0644);
    platform::CopyState state;
    ASSERT_TRUE(platform::readCopyState(copy, &state).ok);
    c.meddle(kept, copy);
    // In the first case the meddling only installs the hook, so the state read earlier still
    // describes the file. The other cases pass the identity read after the change, which means the
    // change has to be caught by comparing bytes or mode rather than by identity.
    const platform::FileIdentity expected = c.code == platform::ErrorCode::ChangedWhileCompared
                                                ? state.identity
                                                : platform::identityOf(copy);
    QByteArray copyBytes = readAll(copy);
    // The hook's write happens during the call, so the copy's expected final bytes carry the 'X'
    // at offset 10.
    if (c.code == platform::ErrorCode::ChangedWhileCompared) copyBytes[10] = 'X';  // what the writer left
    const ino_t inode = statOf(copy).st_ino;
    const platform::OpResult r = platform::replaceBySharedCopy(kept, copy, ShareKind::HardLink, expected);
    platform::testseam::onShareVerified({});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, c.code) << r.error.toStdString();
    EXPECT_EQ(statOf(copy).st_ino, inode);
    EXPECT_EQ(readAll(copy), copyBytes);
    EXPECT_EQ(statOf(kept).st_nlink, 1u);
    // Nothing is left beside.
    EXPECT_EQ(QDir(files.path(dir)).entryList(QDir::Files | QDir::Hidden).size(), 2);
  }
}

// The copy is rewritten after the search with different bytes of the same length, 12. Two spaces
// keep the length, so only its content tells it apart.
TEST_F(SharedCopies, ACopyChangedSinceTheSearchIsNotReplaced) {
  TempDir files;
  const QString kept = files.write("a.txt", "twelve bytes");
  const QString copy = files.write("b.txt", "twelve bytes");
  const std::vector<garbage::DuplicateGroup> groups = marked(files.path());
  QFile f(copy);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("other  bytes") == 12);
  f.close();
  const garbage::ShareOutcome out = garbage::shareMarkedDuplicates(groups, ShareKind::HardLink);
  EXPECT_TRUE(out.replaced.isEmpty());
  ASSERT_EQ(out.skipped.size(), 1u);
  EXPECT_EQ(out.skipped[0].oldPath, copy);
  EXPECT_EQ(readAll(copy), "other  bytes");
  EXPECT_EQ(statOf(kept).st_nlink, 1u);
}

TEST_F(SharedCopies, UndoIsRefusedWhenTheSharedFileChangedSince) {
  TempDir files;
  const QString kept = files.write("a.txt", "shared text\n");
  const QString copy = files.write("b.txt", "shared text\n");
  const garbage::ShareOutcome out = garbage::shareMarkedDuplicates(marked(files.path()), ShareKind::HardLink);
  ASSERT_EQ(out.replaced.size(), 1);
  // The copy and the kept file are one inode now, so appending through kept changes the recorded
  // content of the shared file.
  QFile f(kept);  // a change to one is a change to both
  ASSERT_TRUE(f.open(QIODevice::Append) && f.write("appended\n") == 9);
  f.close();
  {
    const auto j = journal();
    // Planning reports the single item as impossible, with ChangedSince, before undo is tried.
    const fileops::RunUndoPlan plan = fileops::planRunUndo(*j, out.journal.run);
    ASSERT_EQ(plan.items.size(), 1);
    EXPECT_FALSE(plan.items[0].possible);
    EXPECT_EQ(plan.items[0].code, platform::ErrorCode::ChangedSince);
  }
  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(out.journal.run);
  EXPECT_EQ(undone.refused, 1);
  EXPECT_EQ(statOf(copy).st_ino, statOf(kept).st_ino);  // left alone
}

// Both changes are written ahead into the journal, but only the first is carried out. Undo must
// restore that one and report it as the only restored item, and the run must still count as
// complete.
TEST_F(SharedCopies, AReplacementOfAKilledRunIsFoundAndUndone) {
  // Written ahead, carried out, never marked done nor ended: as after a kill.
  TempDir files;
  const QString kept = files.write("k.txt", "killed run bytes");
  const QString copy = files.write("c.txt", "killed run bytes");
  const QString untouched = files.write("u.txt", "killed run bytes");
  common::RunRecorder rec;
  ASSERT_TRUE(rec.begin("dedupe-share", {files.path()}).ok);
  QList<common::JournalChange> changes;
  QList<common::RunStep> steps;
  for (const QString& c : {copy, untouched}) {
    platform::CopyState state;
    ASSERT_TRUE(platform::readCopyState(c, &state).ok);
    common::RunStep s;
    s.kind = common::ChangeKind::Shared;
    s.from = c;
    s.to = kept;
    // The before state records the copy as independent, with its own state. The after state
    // records a hard link with an empty state.
    s.before = common::encodeShareState({ShareKind::Independent, state});
    s.after = common::encodeShareState({ShareKind::HardLink, {}});
    steps << s;
    changes.append({0, s.kind, s.from, s.to, s.before, s.after, false, {}});
  }
  ASSERT_TRUE(rec.writeAhead(changes).ok);
  ASSERT_TRUE(common::carryOutShare(steps[0]).ok);  // the kill came before the second
  ASSERT_EQ(statOf(copy).st_ino, statOf(kept).st_ino);

  const fileops::RunUndoOutcome undone = fileops::undoJournalRun(rec.runId());
  EXPECT_TRUE(undone.complete());
  EXPECT_EQ(undone.restored, 1);
  EXPECT_NE(statOf(copy).st_ino, statOf(kept).st_ino);
  EXPECT_EQ(readAll(copy), "killed run bytes");
  EXPECT_EQ(statOf(kept).st_nlink, 1u);
}

// Giving --hardlink and --reflink together is rejected with exit code 2. The --json run reports
// one replaced file, and the bare undo command turns back that run.
TEST_F(SharedCopies, TheCommandLineReplacesByHardLinksAndUndoTurnsItBack) {
  TempDir files;
  const QString kept = files.write("a/1.txt", "command line bytes");
  const QString copy = files.write("b/2.txt", "command line bytes");
  const test::CliRun both = test::runCli({"dupes", "--hardlink", "--reflink", files.path()});
  EXPECT_EQ(both.rc, 2);
  const test::CliRun run = test::runCli({"dupes", "--hardlink", "--quiet", "--json", files.path()});
  ASSERT_EQ(run.rc, 0) << run.err.toStdString();
  EXPECT_EQ(run.json()["replaced"].toArray().size(), 1);
  EXPECT_EQ(statOf(copy).st_ino, statOf(kept).st_ino);
  const test::CliRun undo = test::runCli({"undo"});
  ASSERT_EQ(undo.rc, 0) << undo.err.toStdString();
  EXPECT_NE(statOf(copy).st_ino, statOf(kept).st_ino);
  // A new independent file: the kept file has one name again. (Its inode number
  // may be the old copy's, which the file system is free to hand out again.)
  EXPECT_EQ(statOf(kept).st_nlink, 1u);
  EXPECT_EQ(statOf(copy).st_nlink, 1u);
  EXPECT_EQ(readAll(copy), "command line bytes");
}

// Round-trips every field, including a mode with the setuid bit (04755). Identities are compared
// with sameContent and not with ==.
TEST(ShareState, EncodesAndDecodesEveryField) {
  common::ShareState s;
  s.kind = ShareKind::Reflink;
  s.entry.identity = {2049, 1234567, 99, 1700000000123456789};
  s.entry.accessedNs = 1600000000000000001;
  s.entry.uid = 65534;
  s.entry.gid = 100;
  s.entry.mode = 04755;
  const std::optional<common::ShareState> back = common::decodeShareState(common::encodeShareState(s));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->kind, s.kind);
  EXPECT_TRUE(back->entry.identity.sameContent(s.entry.identity));
  EXPECT_EQ(back->entry.accessedNs, s.entry.accessedNs);
  EXPECT_EQ(back->entry.uid, s.entry.uid);
  EXPECT_EQ(back->entry.gid, s.entry.gid);
  EXPECT_EQ(back->entry.mode, s.entry.mode);
  // Each of these must fail to decode: an empty input, a line with too few fields, and two
  // nine-field lines that differ from a valid one in their first word or their last field.
  for (const QByteArray& bad : {QByteArray(), QByteArray("reflink 1 2 3"), QByteArray("copy 1 2 3 4 5 6 7 644"),
                               QByteArray("hardlink 1 2 3 4 5 6 7 99999")})
    EXPECT_FALSE(common::decodeShareState(bad)) << bad.constData();
}

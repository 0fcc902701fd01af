/*
 * Runs a search described by TTargetSearch: run walks each target folder with a DirectoryWalker
 * and filters every entry by name masks, attributes, size, times, exclusions and metadata kind. It
 * then either tests the entry's contents on the walking thread or hands it to a ContentPool of
 * reader threads. Every match goes through report, which calls OnFileMatch under m_mutex and, when
 * filesFound has a receiver, gathers the match into m_pending for flushPending to emit in batches.
 * Execute starts run inline or on a QThread; finish joins that thread, emits the remaining batch
 * and searchFinished, and clears m_busy. The thread-local t_searchOnThisThread lets Abort tell
 * when it is called from inside its own search.
 */
#include "core/search/FindFile.h"

#include "core/common/LogCategories.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/Attributes.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"
#include "core/platform/OptionalThread.h"
#include "core/platform/Volumes.h"
#include "core/search/ContentMatcher.h"
#include "core/search/SearchTargets.h"
#include "core/search/WildcardMask.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vantorim::search {

using platform::DirectoryWalker;
using platform::EntryKind;
using platform::FolderAction;
using platform::WalkEntry;

namespace {

// Number of matches gathered in m_pending before a synchronous run emits them itself; threaded
// runs emit on each queued flushPending instead.
constexpr int kBatchSize = 256;

// The search whose walk or content reading runs on this thread, so Abort from a
// handler never waits for itself.
thread_local const void* t_searchOnThisThread = nullptr;

// Copies stat facts into a match, and folders get size 0 whatever st.size holds. Both callers pass
// only a stat whose ok flag is set.
void fillDetails(TFileInfo& info, const platform::EntryStat& st) {
  info.Size = info.Kind == EntryKind::Folder ? 0 : st.size;
  info.Created = platform::dateTimeFromNs(st.createdNs());
  info.LastAccess = platform::dateTimeFromNs(st.lastAccessNs);
  info.LastWrite = platform::dateTimeFromNs(st.lastWriteNs);
  info.Inode = st.inode;
  info.Device = st.device;
  info.Links = st.links;
}

// A worker pool that reads file contents and metadata while the walk goes on. The walk hands
// over batches of files (one lock and one wake-up per batch, not per file); a
// file is described by its folder's handle and name bytes and the facts already
// read, and becomes a `TFileInfo` only when it matches.
class ContentPool {
public:
  // A flat record, so a batch is just a few vectors. folder and nameOffset index into the batch
  // that holds the item, so an item means something only together with that batch.
  struct Item {
    std::uint32_t folder;      // index into Batch::folders
    std::uint32_t nameOffset;  // into Batch::names, NUL-terminated
    std::uint32_t attributes;
    int level;
    platform::EntryKind kind;
    bool hasStat;
    platform::EntryStat stat;  // with details only
  };
  struct Batch {
    std::vector<Item> items;
    std::vector<char> names;
    std::vector<std::shared_ptr<platform::FolderHandle>> dirs;
    std::vector<QString> folders;
  };
  using Report = std::function<void(const QString& folder, TFileInfo&& info)>;

  // Starts up to `threads` readers. Each copies the starting thread's t_searchOnThisThread, so an
  // Abort called from OnFileMatch on a reader returns at once instead of waiting for a walk that
  // is itself waiting to join that reader.
  ContentPool(const TTargetSearch& search, int threads, const std::atomic<bool>& aborted, Report report)
      : m_search(search), m_aborted(aborted), m_report(std::move(report)) {
    for (int i = 0; i < threads; ++i) {
      const bool started = platform::startOptionalThread(m_threads, [this, owner = t_searchOnThisThread] {
        t_searchOnThisThread = owner;
        work();
      });
      if (!started) break;  // fewer readers; with none the search reads the files itself
    }
  }
  bool hasReaders() const { return !m_threads.empty(); }
  ~ContentPool() { finish(); }

  // The folder of the files that follow; `fd` is duplicated once per folder.
  void enterFolder(int fd, const QString& folder) {
    // Only records the folder; add duplicates the handle lazily, so a folder without candidates
    // costs no descriptor.
    m_folderFd = fd;
    m_folderPath = folder;
    m_folderInBatch = false;
  }

  void add(const char* name, std::uint32_t attributes, int level, platform::EntryKind kind,
           const platform::EntryStat* stat) {
    // On the first item of this folder in the current batch, the batch gets its own duplicate of
    // the folder handle, held through shared_ptr for as long as the batch lives. If duplicating
    // fails, the entry is dropped without being tested.
    if (!m_folderInBatch) {
      auto handle = platform::FolderHandle::duplicate(m_folderFd);
      if (!handle) return;
      m_batch.dirs.push_back(std::move(handle));
      m_batch.folders.push_back(m_folderPath);
      m_folderInBatch = true;
    }
    // The item's folder is the one just pushed (the last index). Its name goes at the current end
    // of names, copied with its NUL so readers can pass it straight to fileMatchesAt.
    Item item{std::uint32_t(m_batch.folders.size() - 1), std::uint32_t(m_batch.names.size()), attributes, level,
              kind, stat != nullptr, stat ? *stat : platform::EntryStat{}};
    m_batch.items.push_back(item);
    m_batch.names.insert(m_batch.names.end(), name, name + std::strlen(name) + 1);
    // With kBatchFiles at 256, the 256th item sends the batch off.
    if (m_batch.items.size() >= kBatchFiles) flush();
  }

  void flush() {
    if (m_batch.items.empty()) return;
    {
      std::unique_lock lock(m_mutex);
      // Back-pressure: with 64 batches queued, the walk blocks here until a reader takes one, so
      // memory stays bounded when reading is slower than walking.
      m_spaceFree.wait(lock, [this] { return m_queue.size() < kMaxBatches; });
      m_queue.push_back(std::move(m_batch));
    }
    m_taskReady.notify_one();
    // The moved-from batch is replaced with a fresh one, and m_folderInBatch is cleared so the
    // next add duplicates the folder handle again for the new batch.
    m_batch = Batch{};
    m_batch.items.reserve(kBatchFiles);
    m_folderInBatch = false;
  }

  void finish() {
    // Hands over the partial batch first, so no collected file is lost. Calling finish twice is
    // harmless, because the second call finds no batch and no threads.
    flush();
    {
      std::lock_guard lock(m_mutex);
      m_closing = true;
    }
    m_taskReady.notify_all();
    for (auto& t : m_threads)
      if (t.joinable()) t.join();
    m_threads.clear();
  }

private:
  static constexpr std::size_t kBatchFiles = 256;
  static constexpr std::size_t kMaxBatches = 64;

  void work() {
    for (;;) {
      Batch batch;
      {
        std::unique_lock lock(m_mutex);
        m_taskReady.wait(lock, [this] { return m_closing || !m_queue.empty(); });
        // The queue is empty here only when m_closing is set, so a closing pool still works
        // through every queued batch before its threads return.
        if (m_queue.empty()) return;
        batch = std::move(m_queue.front());
        m_queue.pop_front();
      }
      // Frees a queue slot for a walk blocked in flush; the notify is done outside the lock.
      m_spaceFree.notify_one();
      for (const Item& item : batch.items) {
        // After Abort the rest of this batch is skipped, and later batches are popped and skipped
        // the same way, which lets a blocked flush and finish go on.
        if (m_aborted.load(std::memory_order_relaxed)) break;
        const char* name = batch.names.data() + item.nameOffset;
        QString metaValue;
        // Content or metadata test through the duplicated folder handle; a file that fails is
        // never turned into a TFileInfo.
        if (!m_search.fileMatchesAt(batch.dirs[item.folder]->fd(), name, &metaValue)) continue;
        const QString& folder = batch.folders[item.folder];
        TFileInfo info;
        info.Name = platform::pathFromNative(name, qsizetype(std::strlen(name)));
        info.Folder = folder;
        info.Path = folder + info.Name;
        info.Kind = item.kind;
        info.Level = item.level;
        info.Attributes = item.attributes;
        info.MetaValue = std::move(metaValue);
        // hasStat is set only when Details was on when the item was added.
        if (item.hasStat && item.stat.ok) fillDetails(info, item.stat);
        m_report(folder, std::move(info));
      }
    }
  }

  // References to the TFindFile's search and abort flag; run finishes the pool before returning,
  // so both outlive it.
  const TTargetSearch& m_search;
  const std::atomic<bool>& m_aborted;
  Report m_report;
  std::mutex m_mutex;
  std::condition_variable m_taskReady;
  std::condition_variable m_spaceFree;
  std::deque<Batch> m_queue;
  bool m_closing = false;
  std::vector<std::thread> m_threads;
  // Batch under construction; only the walking thread touches it, and never under m_mutex.
  Batch m_batch;
  int m_folderFd = -1;
  QString m_folderPath;
  bool m_folderInBatch = false;
};

}  // namespace

TFindFile::TFindFile(QObject* parent) : QObject(parent) {
  // The function-local static registers the metatypes once; filesFound needs them to carry matches
  // across threads through queued connections.
  static const int registered = qRegisterMetaType<TFileInfo>() + qRegisterMetaType<QList<TFileInfo>>();
  (void)registered;
}

TFindFile::~TFindFile() {
  // Any worker still left after Abort is waited on before it is deleted, so run never outlives the
  // object.
  Abort();
  if (m_worker) {
    m_worker->wait();
    delete m_worker;
  }
}

QStringList TFindFile::Errors() const {
  QMutexLocker lock(&m_mutex);
  return m_errors;
}

void TFindFile::Execute() {
  // The atomic exchange turns a second Execute while busy into a no-op.
  if (m_busy.exchange(true)) return;
  m_aborted = false;
  m_aborting = false;
  m_folders = 0;
  m_found = 0;
  {
    QMutexLocker lock(&m_mutex);
    m_errors.clear();
    m_pending.clear();
    m_flushQueued = false;
  }
  m_search = std::make_unique<TTargetSearch>(Criteria);
  // Pending matches are collected only when something is connected to filesFound; otherwise report
  // just calls OnFileMatch.
  m_batching = isSignalConnected(QMetaMethod::fromSignal(&TFindFile::filesFound));
  if (OnSearchBegin) OnSearchBegin(*this);
  emit searchBegin();
  if (!Threaded) {
    run();
    finish();
    return;
  }
  m_worker = QThread::create([this] { run(); });
  // Each worker gets a generation number. finish bumps m_generation, so when Abort has already
  // finished this run, the later queued finished signal carries a stale number and does nothing.
  const std::uint64_t generation = ++m_generation;
  connect(m_worker, &QThread::finished, this, [this, generation] {
    if (generation == m_generation) finish();  // not when Abort has finished it already
  }, Qt::QueuedConnection);
  m_worker->start(ThreadPriority);
}

void TFindFile::Abort() {
  // m_aborting lets only the first Abort of a run act; later calls, and calls while idle, return
  // at once.
  if (!m_busy.load() || m_aborting.exchange(true)) return;
  m_aborted = true;
  if (OnSearchAbort) OnSearchAbort(*this);
  if (!m_worker) return;                            // a synchronous run stops at its next check
  if (t_searchOnThisThread == this) return;  // called from a handler of this search
  // Waits for run to end and then finishes on this thread, so searchFinished has been emitted by
  // the time Abort returns.
  m_worker->wait();
  finish();
}

void TFindFile::run() {
  // The previous owner is saved and restored at the end, so a synchronous search started from a
  // handler of another search leaves that search's marker intact.
  const void* const outer = t_searchOnThisThread;
  t_searchOnThisThread = this;
  const TTargetSearch& s = *m_search;
  // Example: on a machine with 4 ideal threads and ContentThreads at 0, this picks 4 readers. 8 is
  // the upper bound, and a single thread means no pool.
  int threads = ContentThreads > 0 ? ContentThreads : std::min(8, std::max(1, QThread::idealThreadCount()));
  std::unique_ptr<ContentPool> pool;
  if (s.readsFiles() && threads > 1)
    pool = std::make_unique<ContentPool>(s, threads, m_aborted,
                                         [this](const QString& folder, TFileInfo&& info) { report(folder, std::move(info)); });
  // If no reader could be started, the pool is dropped and files are read on the walking thread
  // below.
  if (pool && !pool->hasReaders()) pool.reset();

  for (const TTargetFolder& target : s.Targets) {
    if (m_aborted) break;
    if (target.Masks.empty()) {
      // No masks: nothing can be found, but the folder is still visited.
      TFolderIgnore ignore = TFolderIgnore::fiNone;
      ++m_folders;
      // The handler may set ignore, but a target with no masks has nothing to skip.
      if (OnFolderChange) OnFolderChange(*this, target.Folder, ignore);
      continue;
    }
    // When some mask matches everything, the per-entry mask loop is skipped.
    const bool anyName = std::any_of(target.Masks.begin(), target.Masks.end(),
                                     [](const WildcardMask& m) { return m.matchesEverything(); });
    platform::WalkOptions options;
    options.recursive = target.Subfolders;
    // MaxLevel counts levels from 1 while the walker counts depth from 0. MaxLevel 1 gives
    // maxDepth 0, which is only the searched folder; MaxLevel 0 gives -1, which is no limit.
    options.maxDepth = target.MaxLevel > 0 ? int(target.MaxLevel) - 1 : -1;
    options.cancel = &m_aborted;
    // Content readers keep every core busy: folders read ahead would only
    // compete with them.
    options.readAhead = !pool;
    DirectoryWalker walker(options);
    platform::AttributeReader attributes;
    const QString* poolFolder = nullptr;  // the folder the pool was last told about
    QString deviceFolder;
    std::uint64_t folderDevice = 0;

    walker.onFolder = [&](const QString& folder, int depth) {
      // Cleared so that the first pooled entry of every folder calls enterFolder again, even when
      // the new folder's QString sits at the same address as the last one.
      poolFolder = nullptr;
      // After Abort the handler is still called, but the default is then to skip the folder and
      // everything below it.
      TFolderIgnore ignore = m_aborted ? TFolderIgnore::fiThisAndSubfolders : TFolderIgnore::fiNone;
      ++m_folders;
      if (OnFolderChange) OnFolderChange(*this, folder, ignore);
      // Files of a folder whose level, depth+1, is below MinLevel are skipped, while its
      // subfolders are still entered. Example: MinLevel 3 skips the files at depths 0 and 1.
      const bool skipFiles = ignore == TFolderIgnore::fiJustThis || ignore == TFolderIgnore::fiThisAndSubfolders ||
                             depth + 1 < int(target.MinLevel);
      const bool skipSubs = ignore == TFolderIgnore::fiJustSubfolders || ignore == TFolderIgnore::fiThisAndSubfolders;
      if (skipFiles) return skipSubs ? FolderAction::Skip : FolderAction::SkipEntries;
      return skipSubs ? FolderAction::SkipSubfolders : FolderAction::Enter;
    };
    // Errors are collected under m_mutex because Errors() may read them from another thread while
    // the walk runs.
    walker.onError = [&](const QString& folder, const QString& why) {
      qCInfo(lcSearch) << "not searched:" << platform::displayPath(folder) << ":" << why;
      QMutexLocker lock(&m_mutex);
      m_errors << folder + ": " + why;
    };
    // Every path returns true, so a rejected entry never stops the walk. The tests run roughly
    // from cheapest to dearest, and the first failure rejects the entry.
    walker.onEntry = [&](const WalkEntry& e) {
      const char* raw = e.rawName();
      // Masks are matched against the raw name bytes. One matching mask is enough, so an entry
      // that several masks match is tested and reported once.
      if (!anyName) {
        const std::size_t len = std::strlen(raw);
        bool named = false;
        for (const WildcardMask& m : target.Masks)
          if ((named = m.matches(raw, len))) break;
        if (!named) return true;
      }
      // Attributes: with ExactMatch all five must equal the set; otherwise every set one
      // must be in it.
      std::uint32_t bits = attributes.read(e, s.AttributesToRead);
      if (!s.attributesPass(bits)) return true;
      if (s.readsFiles() && !e.isFile()) return true;  // only regular files have contents to read
      const bool isFolder = e.isFolder();
      if (s.needsSize() && !s.sizePass(isFolder, e.size())) return true;
      if (s.needsTimes()) {
        const platform::EntryStat& st = e.stat();
        if (!st.ok || !s.timesPass(st.createdNs(), st.lastWriteNs, st.lastAccessNs)) return true;
      }
      if (!s.Excluded.empty()) {
        // The volume is looked up only when some exclusion needs it, and only once per folder,
        // cached by folder path.
        if (s.ExcludedNeedsDevice && deviceFolder != e.folder()) {
          folderDevice = platform::volumeOfFd(e.folderFd());
          deviceFolder = e.folder();
        }
        for (const ExcludedMask& x : s.Excluded)
          if (x.matches(e.folder(), e.name(), folderDevice)) return true;
      }
      // A file whose kind cannot carry the metadata asked for is never opened.
      if (!s.Metadata.isEmpty() && !s.Metadata.carriedBy(raw, std::strlen(raw))) return true;

      if (pool) {
        // Content is read by the pool; the entry becomes a TFileInfo only when it matches.
        if (poolFolder != &e.folder()) {
          pool->enterFolder(e.folderFd(), e.folder());
          poolFolder = &e.folder();
        }
        // Attributes the criteria did not read are added here on the walking thread, because a
        // reader receives only these bits and the stat copy.
        if (Details && DetailAttributes) bits |= attributes.read(e, kAttributeBits & ~s.AttributesToRead);
        // Level is depth+1, so entries of the searched folder are level 1.
        pool->add(raw, bits, e.depth() + 1, e.kind(), Details ? &e.stat() : nullptr);
        return true;
      }

      // Inline path with no readers: the entry is described and tested right here.
      TFileInfo info;
      info.Name = e.name();
      info.Folder = e.folder();
      info.Path = e.folder() + info.Name;
      info.Kind = e.kind();
      info.Level = e.depth() + 1;
      if (Details) {
        if (DetailAttributes) bits |= attributes.read(e, kAttributeBits & ~s.AttributesToRead);
        const platform::EntryStat& st = e.stat();
        if (st.ok) fillDetails(info, st);
      }
      info.Attributes = bits;

      // Content and metadata are tested last, after every cheaper filter; fileMatchesAt also fills
      // MetaValue.
      if (s.readsFiles() && !s.fileMatchesAt(e.folderFd(), raw, &info.MetaValue)) return true;
      report(info.Folder, std::move(info));
      return true;
    };
    walker.walk(target.Folder);
    // Hands over the last partial batch of this target before the next walker starts.
    if (pool) pool->flush();
  }
  // Joins the readers, so every report has happened before run returns and finish emits
  // searchFinished.
  if (pool) pool->finish();
  t_searchOnThisThread = outer;
  // A synchronous run emits its remaining matches here.
  if (!Threaded) flushPending();
}

void TFindFile::report(const QString& folder, TFileInfo&& info) {
  // The lock serializes OnFileMatch across reader threads and also guards m_pending.
  QMutexLocker lock(&m_mutex);
  ++m_found;
  if (OnFileMatch) OnFileMatch(*this, folder, info);
  if (!m_batching) return;
  m_pending.push_back(std::move(info));
  if (!Threaded) {
    // Synchronous runs hand batches over on the caller's thread only, to keep their order.
    if (m_pending.size() >= kBatchSize && QThread::currentThread() == thread()) {
      QList<TFileInfo> batch;
      batch.swap(m_pending);
      lock.unlock();
      emit filesFound(batch);
    }
    return;
  }
  // Only one flushPending is queued at a time. It clears m_flushQueued under the lock, so a match
  // reported after its swap queues the next one.
  if (!m_flushQueued) {
    m_flushQueued = true;
    QMetaObject::invokeMethod(this, &TFindFile::flushPending, Qt::QueuedConnection);
  }
}

void TFindFile::flushPending() {
  QList<TFileInfo> batch;
  {
    QMutexLocker lock(&m_mutex);
    batch.swap(m_pending);
    m_flushQueued = false;
  }
  if (!batch.isEmpty()) emit filesFound(batch);
}

void TFindFile::finish() {
  // Second and later calls for one run do nothing, so the worker's queued finished signal and
  // Abort cannot both finish it.
  if (!m_busy.load()) return;
  ++m_generation;
  if (m_worker) {
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
  }
  // Emits the last batch so that every batch reaches receivers before searchFinished.
  flushPending();
  if (OnSearchFinish) OnSearchFinish(*this);
  emit searchFinished(m_aborted.load());
  m_search.reset();
  // Cleared last, so Execute can start a new run only after every handler of this one has
  // returned.
  m_busy = false;
}

}  // namespace vantorim::search

#include "core/platform/DirectoryWalker.h"
#include "core/platform/NativePath.h"
#include "core/platform/OptionalThread.h"

#include "core/platform/FileOps.h"
#include "core/platform/PathText.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantorim::platform {

namespace {

struct LinuxDirent64 {
  std::uint64_t d_ino;
  std::int64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[1];
};

constexpr std::int64_t kNsPerSec = 1000000000LL;

std::int64_t toNs(const struct statx_timestamp& t) { return std::int64_t(t.tv_sec) * kNsPerSec + t.tv_nsec; }

EntryKind kindFromMode(std::uint32_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISLNK(mode)) return EntryKind::Symlink;
  return EntryKind::Other;
}

EntryStat statAt(int dirFd, const char* name, bool followLinks = false) {
  EntryStat s;
  struct statx stx {};
  const int flags = (followLinks ? 0 : AT_SYMLINK_NOFOLLOW) | AT_NO_AUTOMOUNT;
  if (::statx(dirFd, name, flags, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0) {
    s.error = errno;
    return s;
  }
  s.ok = true;
  s.size = std::int64_t(stx.stx_size);
  s.allocated = std::uint64_t(stx.stx_blocks) * 512;
  s.lastWriteNs = toNs(stx.stx_mtime);
  s.lastAccessNs = toNs(stx.stx_atime);
  s.statusChangeNs = toNs(stx.stx_ctime);
  s.hasBirthTime = (stx.stx_mask & STATX_BTIME) != 0;
  s.birthNs = s.hasBirthTime ? toNs(stx.stx_btime) : 0;
  s.inode = stx.stx_ino;
  s.device = makedev(stx.stx_dev_major, stx.stx_dev_minor);  // equal to st_dev
  s.links = stx.stx_nlink;
  s.mode = stx.stx_mode;
  s.kind = kindFromMode(s.mode);
  s.uid = stx.stx_uid;
  return s;
}

struct RawEntry {
  std::uint32_t nameOffset;
  std::uint64_t ino;
  unsigned char type;
};

// Reads every entry of an open folder; false with errno set on a read error.
bool readFolder(int fd, std::vector<char>& names, std::vector<RawEntry>& entries, int& error) {
  alignas(8) static thread_local char buffer[64 * 1024];
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    for (long pos = 0; pos < n;) {
      const auto* d = reinterpret_cast<const LinuxDirent64*>(buffer + pos);
      pos += d->d_reclen;
      const char* name = d->d_name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      const std::size_t len = std::strlen(name);
      entries.push_back({std::uint32_t(names.size()), d->d_ino, d->d_type});
      names.insert(names.end(), name, name + len + 1);
    }
  }
}

}  // namespace

QDateTime dateTimeFromNs(std::int64_t ns) {
  // Floor division so times before 1970 stay right.
  std::int64_t ms = ns / 1000000;
  if (ns % 1000000 < 0) --ms;
  return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

EntryStat statPath(const QString& path) {
  return statAt(AT_FDCWD, nativePath(path).constData());
}

EntryStat statPathFollowingLinks(const QString& path) {
  return statAt(AT_FDCWD, nativePath(path).constData(), true);
}

QString absolutePath(const QString& path) {
  if (path.startsWith('/')) return QDir::cleanPath(path);
  return QDir::cleanPath(QDir::currentPath() + '/' + path);
}

QString canonicalPath(const QString& path) {
  char* resolved = ::realpath(nativePath(path).constData(), nullptr);
  if (!resolved) return {};
  const QString out = pathFromNative(resolved, qsizetype(std::strlen(resolved)));
  std::free(resolved);
  return out;
}

EntryKind WalkEntry::targetKind() const {
  if (m_kind != EntryKind::Symlink) return m_kind;
  const EntryStat s = statAt(m_dirFd, m_rawName, true);
  return s.ok ? s.kind : EntryKind::Other;
}

const QString& WalkEntry::name() const {
  if (!m_nameDone) {
    m_name = pathFromNative(m_rawName, qsizetype(std::strlen(m_rawName)));
    m_nameDone = true;
  }
  return m_name;
}

const EntryStat& WalkEntry::stat() const {
  if (!m_statDone) {
    m_stat = statAt(m_dirFd, m_rawName);
    m_statDone = true;
  }
  return m_stat;
}

EntryInfo WalkEntry::info() const {
  EntryInfo i;
  i.path = path();
  i.name = name();
  i.kind = m_kind;
  i.depth = m_depth;
  i.stat = stat();
  return i;
}

namespace {

// Kind and list columns of one entry; links are asked once more for what they lead to.
void fillListed(int dirFd, const char* name, unsigned char type, ListedEntry& e) {
  struct statx stx {};
  const unsigned mask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME;
  if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, mask, &stx) == 0) {
    e.statOk = true;
    e.mode = stx.stx_mode;
    e.size = std::int64_t(stx.stx_size);
    e.lastWriteNs = toNs(stx.stx_mtime);
    e.kind = kindFromMode(e.mode);
  } else {
    e.kind = type == DT_REG ? EntryKind::File : type == DT_DIR ? EntryKind::Folder
           : type == DT_LNK ? EntryKind::Symlink : EntryKind::Other;
  }
  e.leadsToFolder = e.kind == EntryKind::Folder;
  if (e.kind == EntryKind::Symlink) {
    struct statx target {};
    if (::statx(dirFd, name, AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, STATX_TYPE, &target) == 0)
      e.leadsToFolder = S_ISDIR(target.stx_mode);
  }
}

}  // namespace

int listFolder(const QString& folder, const std::function<bool(ListedBatch&&)>& onBatch, std::size_t firstBatch,
               std::size_t batchSize, const std::atomic<bool>* cancel) {
  const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  alignas(8) char buffer[32 * 1024];
  ListedBatch batch;
  std::size_t wanted = std::max<std::size_t>(1, firstBatch);
  int error = 0;
  bool stopped = false;
  const auto handOn = [&] {
    if (batch.entries.empty()) return true;
    const bool go = onBatch(std::move(batch));
    batch = ListedBatch();
    wanted = std::max<std::size_t>(1, batchSize);
    return go;
  };
  while (!stopped) {
    const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    for (long pos = 0; pos < n;) {
      const auto* d = reinterpret_cast<const LinuxDirent64*>(buffer + pos);
      pos += d->d_reclen;
      const char* name = d->d_name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      const std::size_t len = std::strlen(name);
      ListedEntry e;
      e.nameOffset = std::uint32_t(batch.names.size());
      e.nameLength = std::uint16_t(len);
      fillListed(fd, name, d->d_type, e);
      batch.names.insert(batch.names.end(), name, name + len);
      batch.entries.push_back(e);
    }
    if (cancel && cancel->load(std::memory_order_relaxed)) stopped = true;
    else if (batch.entries.size() >= wanted && !handOn()) stopped = true;
  }
  if (!stopped) handOn();
  ::close(fd);
  return error;
}

bool listEntry(const QString& folder, const QByteArray& name, ListedEntry& entry) {
  const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  entry = ListedEntry();
  entry.nameLength = std::uint16_t(name.size());
  fillListed(fd, name.constData(), DT_UNKNOWN, entry);
  ::close(fd);
  return entry.statOk;
}

std::vector<QByteArray> listSubfolders(const QString& folder) {
  std::vector<QByteArray> out;
  const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return out;
  std::vector<char> names;
  std::vector<RawEntry> entries;
  int error = 0;
  readFolder(fd, names, entries, error);
  for (const RawEntry& e : entries) {
    const char* name = names.data() + e.nameOffset;
    bool folderLike = e.type == DT_DIR;
    if (e.type == DT_LNK || e.type == DT_UNKNOWN) {
      struct statx stx {};
      folderLike = ::statx(fd, name, AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, STATX_TYPE, &stx) == 0 && S_ISDIR(stx.stx_mode);
    }
    if (folderLike) out.emplace_back(name, qsizetype(std::strlen(name)));
  }
  ::close(fd);
  return out;
}

QString DirectoryWalker::folderPath(const QString& path) {
  return withSlash(absolutePath(path));
}

// One folder, opened and read.
struct DirectoryWalker::Listing {
  struct Job;
  int fd = -1;
  int openError = 0;         // errno of the open; 0 when open
  bool otherVolume = false;  // on another volume than the root (closed again)
  int readError = 0;         // errno of a read that failed midway; the entries before it stay
  std::vector<char> names;
  std::vector<RawEntry> entries;
  // Empty, or the status data of the entries read ahead (an entry not read
  // has neither `ok` nor an error).
  std::vector<EntryStat> stats;
  // With read-ahead: a job for each subfolder, queued when the folder was
  // read, and the index of its entry (ascending).
  std::vector<std::shared_ptr<Job>> subJobs;
  std::vector<std::uint32_t> subEntries;

  Listing() = default;
  Listing(Listing&& other) noexcept { *this = std::move(other); }
  Listing& operator=(Listing&& other) noexcept {
    std::swap(fd, other.fd);  // the folder has one owner
    openError = other.openError;
    otherVolume = other.otherVolume;
    readError = other.readError;
    names = std::move(other.names);
    entries = std::move(other.entries);
    stats = std::move(other.stats);
    subJobs = std::move(other.subJobs);
    subEntries = std::move(other.subEntries);
    return *this;
  }

  void open(int parentFd, const char* name, bool oneVolume, std::uint64_t rootDevice) {
    fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      openError = errno;
      return;
    }
    if (oneVolume) {
      struct stat st {};
      if (::fstat(fd, &st) != 0 || std::uint64_t(st.st_dev) != rootDevice) {
        close();
        otherVolume = true;
      }
    }
  }
  void read() {
    names.reserve(4096);
    entries.reserve(64);
    readFolder(fd, names, entries, readError);
  }
  // Status data of the files (of every entry with `all`).
  void statEntries(bool all) {
    stats.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const unsigned char type = entries[i].type;
      if (all || type == DT_REG || type == DT_UNKNOWN)
        stats[i] = statAt(fd, names.data() + entries[i].nameOffset);
    }
  }
  bool statted(std::size_t i) const { return !stats.empty() && (stats[i].ok || stats[i].error != 0); }
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// A subfolder to read ahead. `name` lies in the parent's listing, and the
// parent stays open until every job of it is taken or dropped.
struct DirectoryWalker::Listing::Job {
  int parentFd = -1;
  const char* name = nullptr;
  int depth = 0;             // of the subfolder itself
  bool taken = false;        // by the walk (walking thread only)
  std::atomic<int> state{0};
  Listing listing;
};

// Helper threads that open and read the folders the walk will enter next.
// Whoever reads a folder (a helper or the walk) queues its subfolders at once,
// the first on top, so the queue is a stack in walk order: the helpers run
// ahead of the walk through any number of levels, nearest first. The walking
// thread takes each folder's listing when it gets there: a folder no helper
// has started yet it reads itself, one being read it waits for (a few
// microseconds, so it spins rather than sleeps). Listings read but not yet
// taken are limited, as each holds its folder open; a job the walk already
// took or dropped stays in the stack until a helper pops it and lets it go.
class DirectoryWalker::ReadAhead {
public:
  using Job = Listing::Job;
  enum State : int { Pending, Running, Done, Dropped };

  ReadAhead(int threads, const WalkOptions& options, std::uint64_t rootDevice)
      : m_options(options), m_rootDevice(rootDevice) {
    for (int k = 0; k < threads; ++k) {
      // Fewer helpers; the walk reads every folder no helper took.
      if (!startOptionalThread(m_threads, [this] { work(); })) break;
    }
  }
  ~ReadAhead() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_workCv.notify_all();
    for (std::thread& t : m_threads) t.join();
  }

  // Queues the subfolders of a folder just read (at `depth`), when the walk
  // may enter them.
  void queueSubfolders(Listing& listing, int depth) {
    if (listing.fd < 0 || (m_options.maxDepth >= 0 && depth >= m_options.maxDepth)) return;
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
      if (listing.entries[i].type != DT_DIR) continue;
      auto job = std::make_shared<Job>();
      job->parentFd = listing.fd;
      job->name = listing.names.data() + listing.entries[i].nameOffset;
      job->depth = depth + 1;
      listing.subJobs.push_back(std::move(job));
      listing.subEntries.push_back(std::uint32_t(i));
    }
    if (listing.subJobs.empty()) return;
    std::lock_guard lock(m_mutex);
    for (auto it = listing.subJobs.rbegin(); it != listing.subJobs.rend(); ++it) m_pending.push_back(*it);
    if (m_sleeping > 0) m_workCv.notify_all();
  }

  // The job's listing, read here when no helper has started it.
  Listing take(Job& job) {
    job.taken = true;
    int expected = Pending;
    if (job.state.compare_exchange_strong(expected, Running, std::memory_order_acq_rel)) {
      run(job, false);
      return std::move(job.listing);
    }
    awaitDone(job);
    m_statted.fetch_sub(std::int64_t(job.listing.stats.size()), std::memory_order_relaxed);
    return std::move(job.listing);
  }

  // Drops every job of the listing the walk did not take (the folders below
  // them too), once no helper works on it, then closes the folder.
  void release(Listing& listing) {
    for (const std::shared_ptr<Job>& job : listing.subJobs)
      if (!job->taken) drop(*job);
    listing.subJobs.clear();
    listing.subEntries.clear();
    listing.close();
  }

private:
  static constexpr int kMaxReady = 256;
  static constexpr int kIdleSpins = 8;

  // Status data read ahead waits in memory: a helper reads it while the
  // listings waiting hold less than this many entries.
  static constexpr std::int64_t kStatBudget = 65536;

  void drop(Job& job) {
    job.taken = true;
    int expected = Pending;
    if (job.state.compare_exchange_strong(expected, Dropped, std::memory_order_acq_rel)) return;
    awaitDone(job);
    m_statted.fetch_sub(std::int64_t(job.listing.stats.size()), std::memory_order_relaxed);
    release(job.listing);
  }

  void run(Job& job, bool ahead) {
    Listing& listing = job.listing;
    listing.open(job.parentFd, job.name, m_options.oneVolume, m_rootDevice);
    if (listing.fd < 0) return;
    listing.read();
    if (m_options.recursive) queueSubfolders(listing, job.depth);
    if (!m_options.statFilesAhead) return;
    const auto count = std::int64_t(listing.entries.size());
    if (ahead && m_statted.fetch_add(count, std::memory_order_relaxed) + count > kStatBudget) {
      m_statted.fetch_sub(count, std::memory_order_relaxed);
      return;  // the walk reads them when it gets there
    }
    listing.statEntries(m_options.statAllAhead);
  }
  void awaitDone(Job& job) {
    // A folder being read is done within microseconds: a short spin, then a
    // sleep until the helper says so (yielding in a loop would only hand the
    // core around on a busy machine).
    for (int spins = 0;; ++spins) {
      const int state = job.state.load(std::memory_order_acquire);
      if (state == Done) break;
      if (spins > 64) job.state.wait(state, std::memory_order_acquire);
    }
    if (m_ready.fetch_sub(1, std::memory_order_acq_rel) == kMaxReady) {
      std::lock_guard lock(m_mutex);  // a helper may wait for room
      m_workCv.notify_all();
    }
  }
  void work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      for (int idle = 0; !m_stop && (m_pending.empty() || m_ready.load(std::memory_order_acquire) >= kMaxReady);
           ++idle) {
        if (idle < kIdleSpins) {
          // The next folders usually come within microseconds: waiting
          // awake costs less than being woken.
          lock.unlock();
          std::this_thread::yield();
          lock.lock();
          continue;
        }
        ++m_sleeping;
        m_workCv.wait(lock);
        --m_sleeping;
      }
      if (m_stop) return;
      const std::shared_ptr<Job> job = std::move(m_pending.back());
      m_pending.pop_back();
      int expected = Pending;
      if (!job->state.compare_exchange_strong(expected, Running, std::memory_order_acq_rel)) continue;
      m_ready.fetch_add(1, std::memory_order_acq_rel);  // counted from the start: the limit holds while it reads
      lock.unlock();
      run(*job, true);
      job->state.store(Done, std::memory_order_release);
      job->state.notify_one();  // the walk may wait for it
      lock.lock();
    }
  }

  const WalkOptions m_options;
  const std::uint64_t m_rootDevice;
  std::mutex m_mutex;
  std::condition_variable m_workCv;
  std::vector<std::shared_ptr<Job>> m_pending;  // a stack: the last queued is read first
  std::atomic<int> m_ready{0};  // listings read or being read by helpers and not yet taken
  std::atomic<std::int64_t> m_statted{0};  // entries with status data in those listings
  int m_sleeping = 0;
  bool m_stop = false;
  std::vector<std::thread> m_threads;
};

DirectoryWalker::DirectoryWalker(WalkOptions options) : m_options(options) {}
DirectoryWalker::~DirectoryWalker() = default;

bool DirectoryWalker::walk(const QString& root) {
  const QString folder = folderPath(root);
  m_brokeOff = cancelled();
  if (m_brokeOff) return false;
  FolderAction action = onFolder ? onFolder(folder, 0) : FolderAction::Enter;
  if (action == FolderAction::Skip) {
    if (onFolderDone) onFolderDone(folder, 0);
    return true;
  }
  Listing listing;
  listing.fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing.fd < 0) {
    m_lastError = errno;
    if (onError) onError(folder, systemErrorText(m_lastError));
    return false;
  }
  std::uint64_t device = 0;
  if (m_options.oneVolume) {
    struct stat st {};
    if (::fstat(listing.fd, &st) == 0) device = st.st_dev;
  }
  // One helper per core: the walking thread mostly runs the callbacks.
  const int helpers = m_options.readAhead && m_options.recursive
                          ? std::clamp(int(std::thread::hardware_concurrency()), 1, 4)
                          : 0;
  if (helpers > 0) m_readAhead = std::make_unique<ReadAhead>(helpers, m_options, device);
  listing.read();
  if (m_readAhead && (action == FolderAction::Enter || action == FolderAction::SkipEntries))
    m_readAhead->queueSubfolders(listing, 0);
  walkFolder(listing, folder, 0, device, action);
  m_readAhead.reset();
  return !m_brokeOff;
}

void DirectoryWalker::walkFolder(Listing& listing, const QString& folder, int depth, std::uint64_t rootDevice,
                                 FolderAction action) {
  const bool reportEntries = action == FolderAction::Enter || action == FolderAction::SkipSubfolders;
  const bool enterSubfolders = (action == FolderAction::Enter || action == FolderAction::SkipEntries) &&
                               m_options.recursive && (m_options.maxDepth < 0 || depth < m_options.maxDepth);
  const int fd = listing.fd;
  const std::vector<char>& names = listing.names;
  const std::vector<RawEntry>& entries = listing.entries;
  if (listing.readError != 0 && onError) {
    m_lastError = listing.readError;
    onError(folder, systemErrorText(listing.readError));
  }

  std::vector<std::uint32_t> subfolders;  // entry indexes
  WalkEntry entry;
  entry.m_folder = &folder;
  entry.m_depth = depth;
  entry.m_dirFd = fd;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (cancelled()) {
      m_brokeOff = true;
      break;
    }
    const RawEntry& raw = entries[i];
    const char* name = names.data() + raw.nameOffset;
    entry.m_rawName = name;
    entry.m_ino = raw.ino;
    entry.m_statDone = listing.statted(i);
    if (entry.m_statDone) entry.m_stat = listing.stats[i];
    switch (raw.type) {
      case DT_REG: entry.m_kind = EntryKind::File; break;
      case DT_DIR: entry.m_kind = EntryKind::Folder; break;
      case DT_LNK: entry.m_kind = EntryKind::Symlink; break;
      case DT_UNKNOWN: {
        const EntryStat& s = entry.stat();
        entry.m_kind = s.ok ? kindFromMode(s.mode) : EntryKind::Other;
        break;
      }
      default: entry.m_kind = EntryKind::Other; break;
    }
    if (!reportEntries && !(enterSubfolders && entry.m_kind == EntryKind::Folder)) continue;
    entry.m_nameDone = false;
    bool enter = true;
    if (reportEntries && onEntry) enter = onEntry(entry);
    if (enter && enterSubfolders && entry.m_kind == EntryKind::Folder) subfolders.push_back(std::uint32_t(i));
  }

  std::size_t jobAt = 0;  // in listing.subEntries, which ascend as `subfolders` does
  for (std::size_t next = 0; next < subfolders.size(); ++next) {
    if (cancelled()) {
      m_brokeOff = true;
      break;
    }
    const std::uint32_t index = subfolders[next];
    const char* name = names.data() + entries[index].nameOffset;
    const QString sub = folder + pathFromNative(name, qsizetype(std::strlen(name))) + '/';
    while (jobAt < listing.subEntries.size() && listing.subEntries[jobAt] < index) ++jobAt;
    Listing::Job* job = jobAt < listing.subEntries.size() && listing.subEntries[jobAt] == index
                            ? listing.subJobs[jobAt].get()
                            : nullptr;
    Listing child;
    if (job) {
      child = m_readAhead->take(*job);
    } else {
      child.open(fd, name, m_options.oneVolume, rootDevice);
    }
    if (child.fd < 0) {
      // A folder replaced by a link or removed meanwhile is simply gone from the walk.
      const int e = child.openError;
      if (!child.otherVolume && e != ENOENT && e != ELOOP && e != ENOTDIR && onError) {
        m_lastError = e;
        onError(sub, systemErrorText(e));
      }
      continue;
    }
    const FolderAction subAction = onFolder ? onFolder(sub, depth + 1) : FolderAction::Enter;
    if (subAction == FolderAction::Skip) {
      closeListing(child);
      if (onFolderDone) onFolderDone(sub, depth + 1);
      continue;
    }
    if (!job) {
      child.read();
      if (m_readAhead) m_readAhead->queueSubfolders(child, depth + 1);
    }
    walkFolder(child, sub, depth + 1, rootDevice, subAction);
  }
  // Folders read ahead and not entered (or left behind by a cancelled walk)
  // are closed before their parent is.
  closeListing(listing);
  if (onFolderDone) onFolderDone(folder, depth);
}

void DirectoryWalker::closeListing(Listing& listing) {
  if (m_readAhead) m_readAhead->release(listing);
  else listing.close();
}

}  // namespace vantorim::platform

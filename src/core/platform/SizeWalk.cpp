/*
 * Adds up the sizes below a folder in one DirectoryWalker pass whose callbacks all write into one
 * FolderSizes. onFolder opens a child record at depth 1 and counts folders. onEntry adds each
 * regular file to the grand total and to the child opened last. onError collects messages.
 */
#include "core/platform/SizeWalk.h"

#include "core/platform/DirectoryWalker.h"

#include <unordered_set>

namespace vantorim::platform {

namespace {

struct FileId {
  std::uint64_t device;
  std::uint64_t inode;
  bool operator==(const FileId&) const = default;
};

struct FileIdHash {
  std::size_t operator()(const FileId& id) const { return std::hash<std::uint64_t>()(id.inode * 31 + id.device); }
};

}  // namespace

FolderSizes walkSizes(const QString& folder, const SizeWalkOptions& options) {
  FolderSizes result;
  WalkOptions walkOptions;
  walkOptions.oneVolume = options.oneVolume;
  walkOptions.cancel = options.cancel;
  walkOptions.readAhead = true;
  walkOptions.statFilesAhead = true;
  DirectoryWalker walker(walkOptions);
  // Only files with more than one link need remembering.
  std::unordered_set<FileId, FileIdHash> linked;
  // back() is the child holding the current entry only because the walker reports each depth-1
  // folder before anything inside it; it is called only at depth 1 or more, when a child exists.
  auto child = [&]() -> SizeTotals& { return result.children.back().totals; };  // the one being walked
  walker.onFolder = [&](const QString& path, int depth) {
    if (depth == 1) result.children.push_back({path.chopped(1), {}});
    if (depth >= 1) ++result.total.folders;
    if (depth >= 2) ++child().folders;
    return FolderAction::Enter;
  };
  walker.onEntry = [&](const WalkEntry& e) {
    if (!e.isFile()) return true;
    const EntryStat& st = e.stat();
    if (!st.ok) return true;
    // insert fails for a device and inode already seen, so a file with two names counts once,
    // under the child where it was met first.
    if (st.links > 1 && !linked.insert({st.device, st.inode}).second) return true;
    const std::uint64_t bytes = std::uint64_t(st.size), allocated = st.allocated;
    result.total.bytes += bytes;
    result.total.allocated += allocated;
    ++result.total.files;
    if (options.progress) {
      options.progress->files.store(result.total.files, std::memory_order_relaxed);
      options.progress->bytes.store(result.total.bytes, std::memory_order_relaxed);
    }
    if (e.depth() >= 1) {
      SizeTotals& c = child();
      c.bytes += bytes;
      c.allocated += allocated;
      ++c.files;
    }
    return true;
  };
  walker.onError = [&](const QString& path, const QString& why) { result.errors << path + ": " + why; };
  walker.walk(folder);
  result.cancelled = walker.cancelled();
  return result;
}

}  // namespace vantorim::platform

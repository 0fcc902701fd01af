#pragma once
// The sizes below a folder, in one walk: bytes and allocated bytes of all files
// at any depth, the number of files and folders, and the same totals for each
// folder directly inside it (the fill levels). A file with several hard links
// counts once. Links are never followed; the walk can stay on one volume.

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <vector>

namespace vantorim::platform {

struct SizeTotals {
  std::uint64_t bytes = 0;      // sum of file sizes
  std::uint64_t allocated = 0;  // bytes the files take on the volume
  std::uint64_t files = 0;      // regular files; links and devices are not counted
  std::uint64_t folders = 0;    // folders below (the folder itself not counted)
};

struct FolderSizes {
  SizeTotals total;
  struct Child {
    QString path;  // a folder directly inside the walked folder, no trailing '/'
    SizeTotals totals;
  };
  std::vector<Child> children;  // in the order the folder lists them
  QStringList errors;           // "folder: reason" for every folder that could not be read
  bool cancelled = false;
};

// Counted as the walk goes, for a display on another thread.
struct SizeWalkProgress {
  std::atomic<std::uint64_t> files{0};
  std::atomic<std::uint64_t> bytes{0};
};

struct SizeWalkOptions {
  bool oneVolume = false;
  const std::atomic<bool>* cancel = nullptr;
  SizeWalkProgress* progress = nullptr;
};

FolderSizes walkSizes(const QString& folder, const SizeWalkOptions& options = {});

}  // namespace vantorim::platform

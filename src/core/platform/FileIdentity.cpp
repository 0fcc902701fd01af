#include "core/platform/FileIdentity.h"

#include "core/platform/NativePath.h"

#include <sys/stat.h>

namespace vantorim::platform {

FileIdentity identityOf(const QString& path) {
  struct stat st {};
  if (::lstat(nativePath(path).constData(), &st) != 0) return {};
  return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), qint64(st.st_size),
          qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace vantorim::platform

// Fuzzes the reader of the saved catalog: it must never crash, and what it
// accepts must be a consistent catalog whose roots are absolute folders and
// which saves to exactly the bytes it was read from. The input is read as it
// is, and once more as the file without its checksum with the right checksum
// added, so that the checks behind the checksum are reached.

#include "core/search/Catalog.h"

#include <QByteArray>

#include <xxhash.h>

#include <cstdint>
#include <cstdlib>

namespace {
void check(const QByteArray& bytes) {
  using namespace vantorim::search;
  std::optional<Catalog> catalog = Catalog::parse(bytes);
  if (!catalog) return;
  if (catalog->serialize() != bytes) std::abort();
  for (const QString& root : catalog->roots())
    if (!root.startsWith(u'/') || !root.endsWith(u'/')) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  check(bytes);
  const std::uint64_t sum = XXH3_64bits(data, size);
  bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
  check(bytes);
  return 0;
}

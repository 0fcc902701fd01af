// Fuzzes the reader of the saved catalog: it must never crash, and what it
// accepts must be a consistent catalog whose roots are absolute folders and
// which saves to exactly the bytes it was read from.

#include "core/search/Catalog.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  using namespace vantorim::search;
  std::optional<Catalog> catalog = Catalog::parse(bytes);
  if (!catalog) return 0;
  if (catalog->serialize() != bytes) std::abort();
  for (const QString& root : catalog->roots())
    if (!root.startsWith(u'/') || !root.endsWith(u'/')) std::abort();
  return 0;
}

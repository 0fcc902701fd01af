// Fuzzes the reader of the attribute undo record: it must never crash, every
// block it returns must have an absolute path and be whole for its mode unless
// it carries the fault that keeps undo from touching it.

#include "core/fileops/AttributeRun.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  using namespace vantorim::fileops;
  const auto rec = parseAttributeRecord(bytes);
  if (!rec) return 0;
  const bool stamps = rec->mode != AttributeMode::Attributes;
  for (const AttributeBlock& b : rec->blocks) {
    if (!b.path.startsWith(u'/')) std::abort();
    if (stamps != b.lastWrite.has_value() || stamps != b.created.has_value() || stamps != b.lastAccess.has_value())
      std::abort();
    if (b.fault.isEmpty() && modeSetsAttributes(rec->mode) != b.attributes.has_value()) std::abort();
  }
  return 0;
}

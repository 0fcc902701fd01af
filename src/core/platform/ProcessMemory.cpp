#include "core/platform/ProcessMemory.h"

#include <malloc.h>

namespace vantorim::platform {

void keepFreedMemoryForReuse() {
  // Blocks up to the largest size the allocator allows come from its heap
  // (where freed ones are reused) rather than from mappings of their own, and
  // the heap is never trimmed. A refused setting leaves the default.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

}  // namespace vantorim::platform

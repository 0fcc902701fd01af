#pragma once
// How the process hands memory back to the system.

namespace vantorim::platform {

// Keeps memory the process frees for its own later use instead of handing it
// back at once. A command that builds and drops large tables (a million
// names, their order, their paths) then touches fresh pages, each zeroed by
// the kernel on first use, far less often. For short-lived processes: the
// memory is held until the process ends.
void keepFreedMemoryForReuse();

}  // namespace vantorim::platform

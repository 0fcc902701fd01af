#pragma once
// The permission word of files and folders: read whole and put back whole,
// the set-user-id, set-group-id and sticky bits included.

#include "core/platform/FileOps.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vantorim::platform {

// The whole mode of `path` (file type and all twelve permission bits) as
// lstat gives it; empty with the reason when it cannot be read.
std::optional<std::uint32_t> readMode(const QString& path, QString* error = nullptr);

// Sets the twelve permission bits of `path` (07777 of `mode`) and checks with
// lstat that every one of them holds. A symbolic link has no permissions of
// its own on Linux: it is left alone and counts as done.
OpResult restoreMode(const QString& path, std::uint32_t mode);

}  // namespace vantorim::platform

#pragma once
// A change of kind Shared: the entry at a path replaced by one that holds the
// same bytes but shares them differently with the kept file (the change's
// target): a file of its own, a reflink of it, or a hard link to it. The
// states before and after say how, and what the entry was: its identity,
// owner, mode and times. Undo swaps them, so the same step action carries out
// a replacement, its undo (an independent file again, with the copy's owner,
// mode and times) and a redo.

#include "core/common/RunModel.h"
#include "core/platform/SharedCopy.h"

#include <QByteArray>

#include <optional>

namespace vantorim::common {

struct ShareState {
  platform::ShareKind kind = platform::ShareKind::Independent;
  platform::CopyState entry;  // the entry as it was (what is known of it)
};

QByteArray encodeShareState(const ShareState& state);
std::optional<ShareState> decodeShareState(const QByteArray& bytes);

// Carries out a Shared step: `from` (which must still be the entry of the
// state `before`) is replaced as `after` says; for a reflink or a hard link
// the data comes from `to`, the kept file, after a byte-for-byte comparison.
platform::OpResult carryOutShare(const RunStep& step, platform::FileIdentity* left = nullptr);

}  // namespace vantorim::common

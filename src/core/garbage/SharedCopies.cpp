/*
 * Replaces marked duplicates by reflinks or hard links of their group's kept file, as one run in
 * the journal. shareMarkedDuplicates first turns every marked entry into an Item and, for those
 * that pass every check (a kept file exists, not in a protected folder, same device, copy state
 * readable, reflinks on that device), builds a Shared RunStep holding the encoded state before and
 * after. runInJournal then calls the act lambda per step, which checks the kept file once per
 * group and the copy itself again before carryOutShare. The Item vector is shared by the checks,
 * act and the failure callback, indexed by each step's item field, and finishOutcome turns it into
 * the replaced and skipped lists.
 */
#include "core/garbage/SharedCopies.h"

#include "core/common/LogCategories.h"
#include "core/common/ShareState.h"
#include "core/platform/SpecialFolders.h"


namespace vantorim::garbage {

namespace {

// No slash, or a slash only at index 0, gives "/": "/a.jpg" and "a.jpg" both give "/", "/x/y.jpg"
// gives "/x".
QString folderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The first unmarked file of a group: the one the copies come to share.
const DuplicateEntry* keptOf(const DuplicateGroup& group) {
  for (const DuplicateEntry& e : group)
    if (!e.marked) return &e;
  return nullptr;
}

}  // namespace

// Each device is probed once, in the folder of the first file met on it; the loop returns at the
// first volume that can share, so later volumes are never probed.
platform::OpResult reflinkSupportFor(const std::vector<DuplicateGroup>& groups) {
  QHash<quint64, bool> tried;
  platform::OpResult first = platform::OpResult::success();
  bool any = false;
  for (const DuplicateGroup& g : groups)
    for (const DuplicateEntry& e : g) {
      if (tried.contains(e.file.device)) continue;
      const platform::OpResult r = platform::reflinkSupport(folderOf(e.file.path));
      tried.insert(e.file.device, r.ok);
      if (r) return r;  // one volume that can is enough to offer the choice
      // The first failure is the answer when no volume can share; `any` separates that case from
      // groups that hold no files at all.
      if (!any) first = r;
      any = true;
    }
  if (!any)
    return platform::OpResult::failure(platform::ErrorCode::Other, QStringLiteral("no files were found"));
  return first;
}

ShareOutcome shareMarkedDuplicates(const std::vector<DuplicateGroup>& groups, platform::ShareKind kind,
                                   const RunHooks& hooks) {
  using platform::ShareKind;
  ShareOutcome out;
  // Independent asks for no sharing: an empty outcome, and the journal is not touched.
  if (kind == ShareKind::Independent) return out;
  struct Item {
    const DuplicateEntry* entry = nullptr;
    const DuplicateEntry* kept = nullptr;
    std::size_t group = 0;
    platform::OpResult reason;  // why it stays, when it stays
    bool replaced = false;
  };
  std::vector<Item> items;
  QList<common::RunStep> steps;
  QHash<quint64, platform::OpResult> reflinks;  // by device: whether the volume can share data
  qsizetype noReflinks = 0;
  // The checks run in order and the first that fails gives the reason: a copy in a protected
  // folder on another volume is reported as protected.
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    const DuplicateEntry* kept = keptOf(groups[gi]);
    for (const DuplicateEntry& e : groups[gi]) {
      if (!e.marked) continue;
      Item item{&e, kept, gi, {}, false};
      platform::CopyState state;
      if (!kept) {
        item.reason = platform::OpResult::failure(platform::ErrorCode::Other,
                                                  QStringLiteral("every file of its group is marked: none is kept to share"));
      } else if (platform::isInProtectedSystemFolder(e.file.path)) {
        item.reason = platform::OpResult::failure(platform::ErrorCode::InProtectedFolder,
                                                  QStringLiteral("inside a protected system folder"));
      } else if (e.file.device != kept->file.device) {
        item.reason = platform::OpResult::failure(platform::ErrorCode::OtherVolume,
                                                  QStringLiteral("it lies on another volume than the kept file"), e.file.path);
      } else if (const platform::OpResult read = platform::readCopyState(e.file.path, &state); !read) {
        item.reason = read;
      } else {
        if (kind == ShareKind::Reflink) {
          auto it = reflinks.find(e.file.device);
          // The probe result is cached per device, so the reflink test runs once per volume
          // however many copies lie on it.
          if (it == reflinks.end()) it = reflinks.insert(e.file.device, platform::reflinkSupport(folderOf(e.file.path)));
          if (!it->ok) {
            item.reason = *it;
            // Counts copies held back only for lack of reflinks, compared with the item count
            // below to tell a refusal of the whole run.
            ++noReflinks;
          }
        }
        // A step is built only while item.reason still tests as success, that is, when no check or
        // reflink probe above set a failure.
        if (item.reason) {
          common::RunStep s;
          s.kind = common::ChangeKind::Shared;
          s.from = s.itemFrom = e.file.path;
          s.to = s.itemTo = kept->file.path;
          s.before = common::encodeShareState({ShareKind::Independent, state});
          s.after = common::encodeShareState({kind, {}});
          // items.size() before the push_back below is this item's own index, which act and the
          // failure callback use to find it.
          s.item = qsizetype(items.size());
          steps << s;
        }
      }
      items.push_back(std::move(item));
    }
  }
  // A replaced copy adds its size (a negative size counts 0); a failed one goes to skipped; an
  // item neither replaced nor failed lands in neither list.
  const auto finishOutcome = [&] {
    for (const Item& item : items) {
      if (item.replaced) {
        out.replaced << item.entry->file.path;
        out.bytesShared += std::max<qint64>(item.entry->file.size, 0);
      } else if (!item.reason) {
        out.skipped.push_back(ItemFailure::of(item.entry->file.path, item.reason));
      }
    }
  };
  if (steps.isEmpty()) {  // nothing to replace: no run, the journal stays as it is
    // A refusal only when every marked copy failed for lack of reflinks; its text is one cached
    // probe result, and QHash order decides which.
    if (noReflinks > 0 && noReflinks == qsizetype(items.size())) {
      out.refused = true;
      out.refusal = reflinks.cbegin()->error;
    }
    finishOutcome();
    return out;
  }

  // The kept file of a group must still be as it was compared, checked when
  // the group's first copy is reached (a hard link made to it changes its
  // status, so it is not looked at again).
  std::vector<signed char> keeper(groups.size(), -1);
  // keeper holds -1 for a group not yet checked, 1 when its kept file is unchanged and 0 when it
  // changed; a 0 fails every later copy of that group.
  const auto act = [&](common::RunStep& step) {
    Item& item = items[std::size_t(step.item)];
    if (keeper[item.group] < 0) keeper[item.group] = changedReason(item.kept->file) ? 1 : 0;
    if (keeper[item.group] == 0) {
      item.reason = platform::OpResult::failure(platform::ErrorCode::KeeperChanged,
                                                QStringLiteral("the kept file of its group is gone or changed"));
      return item.reason;
    }
    // The copy itself is checked against its state from the search; a change since then leaves it
    // alone.
    if (const platform::OpResult changed = changedReason(item.entry->file); !changed) {
      item.reason = changed;
      return changed;
    }
    const platform::OpResult r = common::carryOutShare(step);
    if (r)
      item.replaced = true;
    else
      item.reason = r;
    return r;
  };
  // The failure callback gives the run's reason to items that were not replaced and still carry a
  // success reason, so they are reported as skipped.
  out.cancelled = runInJournal(QStringLiteral("dedupe-share"), QStringLiteral("not replaced"), steps, act, hooks,
                               RunStage::ShareItems,
                               [&items](qsizetype k, const platform::OpResult& why) {
                                 if (Item& item = items[std::size_t(k)]; !item.replaced && item.reason) item.reason = why;
                               },
                               out.journal)
                      .cancelled;
  finishOutcome();
  return out;
}

}  // namespace vantorim::garbage

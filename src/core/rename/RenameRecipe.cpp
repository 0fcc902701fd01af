/*
 * Checks the placement's target, then sends the recipe to the rule of its effective kind. Each
 * rule's own outcome type is folded into one RecipeOutcome by copying only the fields that rule
 * fills. The taken-date mode of the general layer has its own path. Per-item results are worked
 * out later from that outcome and the name lists.
 */
#include "core/rename/RenameRecipe.h"

namespace vantorim::rename {

namespace {

// Only the message and its argument carry over; every other field keeps its default.
RecipeOutcome fromGeneral(const RuleOutcome& r) {
  RecipeOutcome out;
  out.message = r.message;
  out.messageArg = r.messageArg;
  return out;
}

RecipeOutcome generalNames(const RenameRecipe& recipe, NameLists& lists, const RecipeHooks& hooks) {
  if (recipe.general.mode == GeneralMode::TakenDate) {
    TakenOutcome taken = applyTakenDateRule(recipe.general.taken, recipe.placement, lists);
    RecipeOutcome out;
    out.message = taken.message;
    out.messageArg = taken.messageArg;
    // On abort the sources stay empty, so no origin is reported for names that are not used.
    if (!taken.aborted()) out.sources = std::move(taken.sources);
    return out;
  }
  RuleState ownState;
  // Without a caller's state a fresh one is used, so the counter's last number is lost after this
  // call.
  RuleState& state = hooks.state ? *hooks.state : ownState;
  return fromGeneral(applyGeneralRule(recipe.general, recipe.placement, lists, state, hooks.creationTime));
}

RecipeOutcome functionNames(const RenameRecipe& recipe, NameLists& lists) {
  const FunctionOutcome r = applyFunctionRule(recipe.functions, recipe.placement, lists);
  RecipeOutcome out;
  out.message = r.targetMessage;
  out.functionError = r.error;
  out.functionArg = r.errorArg;
  return out;
}

RecipeOutcome tagNames(const RenameRecipe& recipe, NameLists& lists, bool mp3) {
  const TagRuleOutcome r = mp3 ? applyMp3Rule(recipe.mp3Form, recipe.placement, lists, recipe.unknownArtist)
                               : applyTtfRule(recipe.placement, lists);
  RecipeOutcome out;
  out.message = r.targetMessage;
  out.openError = r.openError;
  return out;
}

RecipeOutcome libraryNames(const RenameRecipe& recipe, NameLists& lists) {
  // A given folder list limits where the library may come from; without one the other overload of
  // applyLibraryRule is used.
  const LibraryOutcome r = recipe.libraryFolders
                               ? applyLibraryRule(recipe.library, recipe.placement, lists, *recipe.libraryFolders)
                               : applyLibraryRule(recipe.library, recipe.placement, lists);
  RecipeOutcome out;
  out.message = r.targetMessage;
  out.libraryError = r.error;
  out.libraryArg = r.errorArg;
  out.libraryDetail = r.detail;
  out.failures = r.failures;
  return out;
}

}  // namespace

RuleKind RenameRecipe::effectiveKind() const {
  // The general layer's External mode is built by the library rule.
  if (kind == RuleKind::General && general.mode == GeneralMode::External) return RuleKind::Library;
  return kind;
}

bool RenameRecipe::readsFiles() const {
  switch (effectiveKind()) {
    case RuleKind::Mp3:
    case RuleKind::TrueType: return true;
    // Among the general modes, only the taken-date mode or the taken order reads the files.
    case RuleKind::General: return general.mode == GeneralMode::TakenDate || general.takenOrder;
    case RuleKind::Functions:
    case RuleKind::Library: return false;
  }
  return false;
}

ItemOutcome RecipeOutcome::item(qsizetype i, const NameLists& lists) const {
  // A refused recipe refuses every item. Its message is kept only when it is an abort, so a
  // refused expression or font reports Message::None.
  if (aborted()) return {ItemResult::Refused, isAbort(message) ? message : Message::None, {}};
  const QString oldPath = lists.oldPaths.at(i);
  // Failures are matched by old path, and the first one recorded for that path is reported.
  for (const common::ItemFailure& f : failures)
    if (f.oldPath == oldPath) return {ItemResult::Failed, Message::None, f.reason};
  // An index past the end of newPaths counts as Unchanged, as does a new path equal to the old
  // one.
  if (i < lists.newPaths.size() && lists.newPaths.at(i) != oldPath) return {ItemResult::Named, Message::None, {}};
  return {ItemResult::Unchanged, Message::None, {}};
}

RecipeOutcome buildNames(const RenameRecipe& recipe, NameLists& lists, const RecipeHooks& hooks) {
  // The target is checked before any rule reads a file or loads a library.
  QString target;
  // Any message other than None returns before a rule runs, so the lists stay untouched.
  if (const Message m = checkTarget(recipe.placement, target); m != Message::None) {
    RecipeOutcome out;
    out.message = m;
    return out;
  }
  switch (recipe.effectiveKind()) {
    case RuleKind::General: return generalNames(recipe, lists, hooks);
    case RuleKind::Functions: return functionNames(recipe, lists);
    case RuleKind::Mp3: return tagNames(recipe, lists, true);
    case RuleKind::TrueType: return tagNames(recipe, lists, false);
    case RuleKind::Library: return libraryNames(recipe, lists);
  }
  // Reached only for a kind outside the enumerators.
  RecipeOutcome out;
  out.message = Message::UnsupportedMode;
  return out;
}

}  // namespace vantorim::rename

#pragma once
// The rename recipe: one value that says how new names are made (the general
// layer's mode with its options, a chain of functions, an MP3 name form, the
// TrueType full name or a renaming library) and where they go, and the one
// place that builds the names of gathered files from it. The rename panel and
// the command line only fill in a recipe and call buildNames().

#include "core/common/RunModel.h"
#include "core/rename/Gathering.h"
#include "core/rename/GeneralRules.h"
#include "core/rename/NameFunctions.h"
#include "core/rename/RenamingLibrary.h"
#include "core/rename/TagRules.h"
#include "core/rename/TakenDateNames.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantorim::rename {

// The kinds of rules, one per layer (the library is also mode 10 of the
// general layer).
enum class RuleKind { General, Functions, Mp3, TrueType, Library };

struct RenameRecipe {
  RuleKind kind = RuleKind::General;
  GeneralParams general;               // General: mode and options (mode 10 is the library, 11 the taken date)
  QString functions;                   // Functions: the expression, such as "<N:ZSA3:SZU>"
  Mp3NameForm mp3Form = Mp3NameForm::ArtistTitle;
  QString unknownArtist = QStringLiteral("Unbekannt");  // Mp3: the name of a missing artist
  QString library;                     // Library and general mode 10: the library's file name
  std::optional<QStringList> libraryFolders;  // where libraries may come from; none: the usual folders
  Placement placement;                 // in place, or moved or copied into a folder

  // The kind that builds the names: the general layer's mode 10 is the library.
  RuleKind effectiveKind() const;
  // Whether the names come from the files' contents (tags, fonts, pictures'
  // times), which takes long for many files: front ends read them off their
  // UI thread.
  bool readsFiles() const;
  // Equal names made unique by the run ("_1", "_2", ...): the MP3 form.
  bool makesNamesUnique() const { return effectiveKind() == RuleKind::Mp3; }
};

// What the recipe needs from its caller besides the files.
struct RecipeHooks {
  RuleState* state = nullptr;          // the counter's last number, kept between runs of a panel
  CreationTimeReader creationTime = defaultCreationTimeReader();
};

// What became of one item.
enum class ItemResult : std::uint8_t {
  Named,     // it has a new path
  Unchanged, // its new path is its old one (the rule gave it no name, or the same)
  Failed,    // the rule failed for it (a library's answer): it keeps its name
  Refused,   // the recipe was refused as a whole (the target check, an option): nothing was named
};

struct ItemOutcome {
  ItemResult result = ItemResult::Named;
  Message message = Message::None;     // for Refused: why (Message::None when the expression or a font was refused)
  QString reason;                      // for Failed, in English
};

struct RecipeOutcome {
  // Why the recipe was refused or what it has to say (Message::None when all
  // went well); the target check comes first for every kind.
  Message message = Message::None;
  QString messageArg;
  FunctionError functionError = FunctionError::None;  // Functions: the refused expression
  QString functionArg;
  LibraryError libraryError = LibraryError::None;     // Library: every name stays as it is
  QString libraryArg;                                 // the library's name
  QString libraryDetail;
  QString openError;                   // TrueType: a font that could not be read; nothing renamed
  QList<common::ItemFailure> failures; // items the rule failed for; they keep their names
  QList<NameSource> sources;           // taken date: where each item's name came from, per entry

  // The names cannot be used: nothing is to be shown or run.
  bool aborted() const {
    return isAbort(message) || functionError != FunctionError::None || !openError.isEmpty();
  }
  // The outcome of entry `i` of the lists the names were built for.
  ItemOutcome item(qsizetype i, const NameLists& lists) const;
};

// Builds lists.newPaths from the recipe (after the target check). The number
// and letter modes with logical or taken order, and the taken-date mode,
// reorder both lists. When the recipe is refused the lists are unchanged.
RecipeOutcome buildNames(const RenameRecipe& recipe, NameLists& lists, const RecipeHooks& hooks = {});

}  // namespace vantorim::rename

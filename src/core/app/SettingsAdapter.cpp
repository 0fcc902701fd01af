/*
 * Reads and writes the values of `Settings` through one table, kLayout, whose rows pair a stored
 * value name with a member pointer held in a variant, a mask of the write parts that carry it and
 * its read rules. settingsFrom walks the table and lets std::visit pick the conversion that fits
 * the member's type; writeSettings walks the same table in the same order, skipping rows whose
 * mask lacks the requested part. The sub-key "MediaTypes" is not in the table: it is read on every
 * settingsFrom call but written only with SettingsPart::Everything, after all table rows. A new
 * value needs one row, and its member type must be one of the five Field alternatives.
 */
#include "core/app/SettingsAdapter.h"

#include "core/app/OptionValues.h"
#include "core/platform/SpecialFolders.h"

#include <variant>

namespace vantorim::app {

namespace {

using Field = std::variant<QString Settings::*, std::int32_t Settings::*, bool Settings::*,
                           std::uint8_t Settings::*, std::optional<std::int32_t> Settings::*>;

// Read rules beyond "missing gives the default".
enum Rule : unsigned {
  // Each rule is its own bit, so a row can combine them with '|', as the "Arbeitsverzeichnis" row
  // does; Plain is zero and adds nothing.
  Plain = 0,
  Folder = 1,          // a trailing '/' when not empty
  EmptyIsMissing = 2,  // an empty text gives the default
  PlatformDefault = 4  // the default is the platform's working-directory folder
};

// Which writes carry a value (bits of SettingsPart).
constexpr unsigned bit(SettingsPart part) { return 1u << static_cast<unsigned>(part); }
// With OptionsDialog, Language and Everything as 0, 1 and 2, kDialog is 1|4 = 5, kLanguage is 2|4
// = 6 and kOnlyAll is 4. Every mask holds the Everything bit, so a full write carries every row,
// while a Language write passes only the two rows whose mask holds bit 2.
constexpr unsigned kDialog = bit(SettingsPart::OptionsDialog) | bit(SettingsPart::Everything);
constexpr unsigned kLanguage = bit(SettingsPart::Language) | bit(SettingsPart::Everything);
constexpr unsigned kOnlyAll = bit(SettingsPart::Everything);

// `key` points at one of the constexpr names in `keys`, so it outlives the table; `rules` stays
// Plain unless the row names others.
struct Entry {
  const char* key;
  Field field;
  unsigned parts;
  unsigned rules = Plain;
};

// The key layout, in the order values are written. Numbers and flags are
// DWORDs (a flag 0 or 1), texts are strings.
const Entry kLayout[] = {
    {keys::Arbeitsverzeichnis, &Settings::Arbeitsverzeichnis, kDialog, Folder | EmptyIsMissing | PlatformDefault},
    {keys::StartverzeichnisLinks, &Settings::StartverzeichnisLinks, kDialog, Folder},
    {keys::StartverzeichnisRechts, &Settings::StartverzeichnisRechts, kDialog, Folder},
    {keys::Protokolldatei, &Settings::Protokolldatei, kDialog, EmptyIsMissing},
    {keys::Datum, &Settings::Datum, kDialog},
    {keys::Zeit, &Settings::Zeit, kDialog},
    {keys::Startwert, &Settings::Startwert, kDialog},
    {keys::ShowHidden, &Settings::ShowHidden, kDialog},
    {keys::ThumbLinks, &Settings::ThumbLinks, kDialog},
    {keys::ThumbRechts, &Settings::ThumbRechts, kDialog},
    {keys::ThumbHintSize, &Settings::ThumbHintSize, kDialog},
    {keys::ThumbTransparenz, &Settings::ThumbTransparenz, kDialog},
    {keys::BorderJustForPictures, &Settings::BorderJustForPictures, kDialog},
    {keys::HideCaptions, &Settings::HideCaptions, kDialog},
    {keys::ThumbnailDetails, &Settings::ThumbnailDetails, kDialog},
    {keys::DetailedHints, &Settings::DetailedHints, kDialog},
    {keys::ShowSmallIcon, &Settings::ShowSmallIcon, kDialog},
    {keys::ShowXLIcons, &Settings::ShowXLIcons, kDialog},
    {keys::LoadAllThumbsAtOnce, &Settings::LoadAllThumbsAtOnce, kDialog},
    {keys::SaveThumbnails, &Settings::SaveThumbnails, kDialog},
    {keys::HighlightPics, &Settings::HighlightPics, kDialog},
    {keys::BorderType, &Settings::BorderType, kDialog},
    {keys::Randgroesse, &Settings::Randgroesse, kDialog},
    {keys::StorageType, &Settings::StorageType, kDialog},
    {keys::ThumbBreite, &Settings::ThumbBreite, kDialog},
    {keys::ThumbHoehe, &Settings::ThumbHoehe, kDialog},
    {keys::HSpacing, &Settings::HSpacing, kDialog},
    {keys::VSpacing, &Settings::VSpacing, kDialog},
    {keys::JournalDays, &Settings::JournalDays, kDialog},
    {keys::JournalRuns, &Settings::JournalRuns, kDialog},
    {keys::Sprache, &Settings::Sprache, kLanguage},
    {keys::Sprachwahl, &Settings::Sprachwahl, kLanguage},
    {keys::PanelExplorerL02, &Settings::PanelExplorerL02, kOnlyAll},
    {keys::PanelExplorerR02, &Settings::PanelExplorerR02, kOnlyAll},
};

// Merges the lambdas into one callable so std::visit picks the one whose parameter matches the
// member pointer type held in `field`; an alternative without a lambda does not compile.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Spelled out: not every compiler deduces an aggregate's arguments yet.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// `defaults` is kept apart from `s` so every branch can fall back to a member's default value
// whatever has already been assigned to `s`.
Settings settingsFrom(const StoredValues& values) {
  const Settings defaults;
  Settings s;
  for (const Entry& e : kLayout) {
    const QString name = QString::fromLatin1(e.key);
    std::visit(Overloaded{
                   [&](QString Settings::*f) {
                     // A missing or wrong-typed text reads as empty here, so only rows with
                     // EmptyIsMissing fall back to a default text.
                     QString text = values.string(name).value_or(QString());
                     if (text.isEmpty() && (e.rules & EmptyIsMissing))
                       text = (e.rules & PlatformDefault) ? platform::defaultWorkingDirectory() : defaults.*f;
                     s.*f = (e.rules & Folder) ? withTrailingSlash(text) : text;
                   },
                   [&](std::int32_t Settings::*f) {
                     const auto v = values.dword(name);
                     // The DWORD is converted to a signed 32-bit value, so a stored 4294967295
                     // reads as -1.
                     s.*f = v ? static_cast<std::int32_t>(*v) : defaults.*f;
                   },
                   [&](bool Settings::*f) {
                     const auto v = values.dword(name);
                     // Any nonzero DWORD counts as true, e.g. 2 gives true.
                     s.*f = v ? *v != 0 : defaults.*f;
                   },
                   [&](std::uint8_t Settings::*f) {
                     const auto v = values.dword(name);
                     // Only the low 8 bits are kept, e.g. a stored 300 gives 44.
                     s.*f = v ? static_cast<std::uint8_t>(*v & 0xFF) : defaults.*f;
                   },
                   [&](std::optional<std::int32_t> Settings::*f) {
                     const auto v = values.dword(name);
                     // A stored value, even 0, gives a set optional; a missing one gives the
                     // member default, which may be unset.
                     s.*f = v ? std::optional<std::int32_t>(static_cast<std::int32_t>(*v)) : defaults.*f;
                   },
               },
               e.field);
  }
  s.MediaTypes = mediaTypesFrom(values);
  return s;
}

MediaTypeFlags mediaTypesFrom(const StoredValues& values) {
  // Starting from a default ComputerSettings gives each missing flag its default; index i pairs
  // with the i-th name of keys::MediaTypeNames, so the two orders must match.
  MediaTypeFlags flags = computer::ComputerSettings{}.MediaTypes;
  const QString sub = QString::fromLatin1(keys::MediaTypesSubKey);
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (const auto v = values.dword(QString::fromLatin1(keys::MediaTypeNames[i]), sub)) flags[i] = *v != 0;
  return flags;
}

// Each store write rewrites the file on its own, so when a write fails partway, the values before
// it are already stored.
bool writeSettings(SettingsStore& store, const Settings& s, SettingsPart part, QString* error) {
  // Copies the store's error text only when the caller passed somewhere to put it.
  const auto failed = [&] {
    if (error) *error = store.lastError();
    return false;
  };
  for (const Entry& e : kLayout) {
    if (!(e.parts & bit(part))) continue;
    const QString name = QString::fromLatin1(e.key);
    const bool written = std::visit(
        Overloaded{
            [&](QString Settings::*f) { return store.writeString(name, s.*f); },
            [&](std::int32_t Settings::*f) { return store.writeDword(name, static_cast<std::uint32_t>(s.*f)); },
            [&](bool Settings::*f) { return store.writeBool(name, s.*f); },
            [&](std::uint8_t Settings::*f) { return store.writeDword(name, s.*f); },
            [&](std::optional<std::int32_t> Settings::*f) {
              // An unset optional counts as written but writes nothing, so any value already
              // stored under that name stays.
              return !(s.*f) || store.writeDword(name, static_cast<std::uint32_t>(*(s.*f)));
            },
        },
        e.field);
    if (!written) return failed();
  }
  // The media flags go last and only with a full write, after every table row has been written.
  if (part == SettingsPart::Everything && !store.writeMediaTypes(s.MediaTypes)) return failed();
  return true;
}

}  // namespace vantorim::app

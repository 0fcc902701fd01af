#pragma once
// The program's persistent settings: one typed value per entry of the key
// "\Software\Belvantic\Vantorim\V1.00", kept in a text file in the Windows
// registry export format, plus the program-wide language.

#include "core/app/ExplorerSettings.h"
#include "core/app/GeneralSettings.h"
#include "core/common/Language.h"
#include "core/common/RunRecordSettings.h"
#include "core/computer/ComputerSettings.h"
#include "core/fileinfo/ThumbnailSettings.h"
#include "core/rename/RenameSettings.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace vantorim::app {

// The language and entry orders are common to every area.
using common::TLanguage;
using common::lgDutch;
using common::lgEnglish;
using common::lgFrench;
using common::lgGerman;
using common::lgSpanish;
using common::TDateFormat;
using common::dfDDMMYYYY;
using common::dfMMDDYYYY;
using common::TTimeFormat;
using common::tf12Hours;
using common::tf24Hours;

// The program-wide current language: German from the first moment of start-up,
// then "Sprache", then whatever the language dialog chooses. UI thread only.
inline TLanguage AppLanguage = lgGerman;

// Registry value names and the key they live in.
namespace keys {
inline constexpr char Key[] = "\\Software\\Belvantic\\Vantorim\\V1.00";
inline constexpr char MediaTypesSubKey[] = "MediaTypes";
inline constexpr char Arbeitsverzeichnis[] = "Arbeitsverzeichnis";
inline constexpr char StartverzeichnisLinks[] = "StartverzeichnisLinks";
inline constexpr char StartverzeichnisRechts[] = "StartverzeichnisRechts";
inline constexpr char Protokolldatei[] = "Protokolldatei";
inline constexpr char Startwert[] = "Startwert";
inline constexpr char Sprache[] = "Sprache";
inline constexpr char Sprachwahl[] = "Sprachwahl";
inline constexpr char Datum[] = "Datum";
inline constexpr char Zeit[] = "Zeit";
inline constexpr char ShowHidden[] = "ShowHidden";
inline constexpr char ThumbLinks[] = "ThumbLinks";
inline constexpr char ThumbRechts[] = "ThumbRechts";
inline constexpr char ThumbHintSize[] = "ThumbHintSize";
inline constexpr char ThumbTransparenz[] = "ThumbTransparenz";
inline constexpr char BorderJustForPictures[] = "BorderJustForPictures";
inline constexpr char HideCaptions[] = "HideCaptions";
inline constexpr char ThumbnailDetails[] = "ThumbnailDetails";
inline constexpr char DetailedHints[] = "DetailedHints";
inline constexpr char SaveThumbnails[] = "SaveThumbnails";
inline constexpr char ShowSmallIcon[] = "ShowSmallIcon";
inline constexpr char ShowXLIcons[] = "ShowXLIcons";
inline constexpr char LoadAllThumbsAtOnce[] = "LoadAllThumbsAtOnce";
inline constexpr char HighlightPics[] = "HighlightPics";
inline constexpr char BorderType[] = "BorderType";
inline constexpr char Randgroesse[] = "Randgroesse";
inline constexpr char StorageType[] = "StorageType";
inline constexpr char ThumbBreite[] = "ThumbBreite";
inline constexpr char ThumbHoehe[] = "ThumbHoehe";
inline constexpr char HSpacing[] = "HSpacing";
inline constexpr char VSpacing[] = "VSpacing";
// How long the journal keeps runs (days, runs; 0: no limit).
inline constexpr char JournalDays[] = "JournalDays";
inline constexpr char JournalRuns[] = "JournalRuns";
inline constexpr char PanelExplorerL02[] = "PanelExplorerL02";
inline constexpr char PanelExplorerR02[] = "PanelExplorerR02";
// Value names of the sub-key "MediaTypes", indexed by the media type (0..6).
inline constexpr std::array<const char*, 7> MediaTypeNames = {
    "dtUnknown", "dtNotExists", "dtRemovable", "dtFixed", "dtRemote", "dtCDROM", "dtRAMDisk"};
}  // namespace keys

// All values of the key, typed, with their defaults: the composition of the
// areas' settings, so each area's part converts to that area's struct (an
// engine or panel takes only its own part) while every value keeps its plain
// name (`s.ThumbHintSize`). Folder values carry a trailing '/' when not empty.
// The key layout (which key holds which value) is kept in one place,
// core/app/SettingsAdapter.cpp.
struct Settings : GeneralSettings,
                  ExplorerSettings,
                  common::RunRecordSettings,
                  rename::RenameSettings,
                  fileinfo::ThumbnailSettings,
                  computer::ComputerSettings {
  bool operator==(const Settings&) const = default;
};

// The settings read at start; one program-wide copy, UI thread only.
inline Settings AppSettings;

// The seven flags of the sub-key "MediaTypes", indexed by media type.
using MediaTypeFlags = computer::MediaTypeSet;

// The typed values of one reading of the store file, as the settings adapter
// sees them: empty when missing or of another type.
class StoredValues {
public:
  virtual ~StoredValues() = default;
  virtual std::optional<QString> string(const QString& name, const QString& subKey = {}) const = 0;
  virtual std::optional<std::uint32_t> dword(const QString& name, const QString& subKey = {}) const = 0;
};

// Access to the store file. Every call opens the file afresh (creating the key
// when missing); every write rewrites the whole file atomically. The file is
// read value by value: a line that cannot be read gives that value its
// default, the others keep theirs; such a file is first copied aside as a
// backup, then written back without the unreadable lines.
class SettingsStore {
public:
  // The store of the current user: $XDG_CONFIG_HOME/Belvantic/Vantorim.reg.
  SettingsStore();
  explicit SettingsStore(QString filePath);

  static QString defaultFilePath();
  const QString& filePath() const { return m_filePath; }

  // All values by the read rules of the settings adapter (SettingsAdapter.h):
  // missing or wrong-typed values give their defaults, empty
  // "Arbeitsverzeichnis"/"Protokolldatei" give theirs, the three folders get a
  // trailing '/'. Never fails.
  Settings readAll();

  // Single typed values of the key (or of a sub-key); empty when missing or of another type.
  std::optional<QString> readString(const QString& name, const QString& subKey = {});
  std::optional<std::uint32_t> readDword(const QString& name, const QString& subKey = {});
  std::optional<bool> readBool(const QString& name, const QString& subKey = {});

  // Writes one value; false with lastError() when the file cannot be written.
  bool writeString(const QString& name, const QString& value, const QString& subKey = {});
  bool writeDword(const QString& name, std::uint32_t value, const QString& subKey = {});
  bool writeBool(const QString& name, bool value, const QString& subKey = {});

  // The sub-key "MediaTypes": missing values are false except dtFixed and dtCDROM.
  MediaTypeFlags readMediaTypes();
  bool writeMediaTypes(const MediaTypeFlags& flags);

  // Removes the whole key (the uninstall command); other keys stay.
  bool deleteKey();

  // The text of a store file as this store writes it back; nullopt when the
  // text is damaged. Used to check files and by the fuzz tests.
  static std::optional<QByteArray> normalizedText(const QByteArray& bytes);

  // Why the last write failed.
  const QString& lastError() const { return m_lastError; }
  // Where a copy of a damaged store file was kept; empty when none was found.
  const QString& backupPath() const { return m_backupPath; }

private:
  struct Document;
  bool load(Document& doc);
  bool save(const Document& doc);
  bool writeValue(const QString& name, const QString& subKey, int type, const QString& text,
                  std::uint32_t dword);

  QString m_filePath;
  QString m_lastError;
  QString m_backupPath;
};

}  // namespace vantorim::app

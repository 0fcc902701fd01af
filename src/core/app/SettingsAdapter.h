#pragma once
// The one place that knows the stored key layout: which key of the settings
// store holds which value of `Settings`, its type there, its read rules and
// which writes carry it. The store reads through it (`SettingsStore::readAll`),
// the options dialog and the language dialog write through it.

#include "core/app/Settings.h"

#include <QString>

namespace vantorim::app {

// The groups of values written together.
enum class SettingsPart {
  OptionsDialog,  // "Arbeitsverzeichnis" .. "VSpacing", "JournalDays", "JournalRuns" in the dialog's order
  Language,       // "Sprache", then "Sprachwahl"
  Everything,     // every value of the key (optional ones only when set), then the sub-key "MediaTypes"
};

// The settings in one reading of the store: missing or wrong-typed values give
// their defaults, empty "Arbeitsverzeichnis"/"Protokolldatei" give theirs, the
// three folders get a trailing '/', "ThumbTransparenz" keeps its low 8 bits.
Settings settingsFrom(const StoredValues& values);

// The sub-key "MediaTypes": a missing flag gives its default.
MediaTypeFlags mediaTypesFrom(const StoredValues& values);

// Writes the values of `part`, one by one in the order above; stops at the
// first value that cannot be written (false, `error` set).
bool writeSettings(SettingsStore& store, const Settings& s, SettingsPart part, QString* error = nullptr);

}  // namespace vantorim::app

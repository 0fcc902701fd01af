#pragma once
// Helpers shared by the explorer pane's units (pane, models, file operations).

#include "core/app/Settings.h"
#include "core/platform/PathText.h"

#include <QString>
#include <QStringList>

#include <functional>

class QMimeData;
class QUrl;

namespace vantorim::gui::explorer {

// Texts of the explorer pane in `language`.
QString paneText(app::TLanguage language, const char* source);
// The type column's text of a folder, in the program's language.
QString folderTypeName();

using platform::withSlash;

// A name edited in place: renamed in its folder, never replacing an entry; a
// name that would leave the folder is refused. An empty edit changes nothing.
// `failed` gets the reason of a refusal or failure.
bool renameInPlace(const QString& path, const QString& newName, const std::function<void(const QString&)>& failed);

// A file URL carrying the path's real bytes (percent-encoded), also for names that are not UTF-8.
QUrl fileUrl(const QString& path);
// The local paths of dropped or pasted data, with their real bytes.
QStringList localPaths(const QMimeData* data);

}  // namespace vantorim::gui::explorer

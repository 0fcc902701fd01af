#pragma once
// Helpers shared by the explorer pane's units (pane, models, file operations).

#include "core/app/Settings.h"

#include <QFileInfo>
#include <QString>

#include <functional>

namespace vantorim::gui::explorer {

// Texts of the explorer pane in `language`.
QString paneText(app::TLanguage language, const char* source);

// `folder` with a trailing '/'.
QString withSlash(QString folder);

// A name edited in place: renamed in its folder, never replacing an entry; a
// name that would leave the folder is refused. An empty edit changes nothing.
// `failed` gets the reason of a refusal or failure.
bool renameInPlace(const QFileInfo& item, const QString& newName, const std::function<void(const QString&)>& failed);

}  // namespace vantorim::gui::explorer

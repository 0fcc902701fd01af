#pragma once
// The folder the desktop program shows first when it is started with one
// (`vantorim FOLDER`, or "Open with" from a file manager).

#include <QString>
#include <QStringList>

namespace vantorim::app {

// The first argument that names an existing folder, as an absolute clean path:
// a relative path counts from `currentFolder`, a file:// address stands for
// its local path, a file for the folder that holds it. Arguments beginning
// with '-' are options, not folders. Empty when no argument names one.
QString startFolderFromArguments(const QStringList& arguments, const QString& currentFolder);

}  // namespace vantorim::app

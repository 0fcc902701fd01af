#pragma once
// One logging category per core area, "vantorim.<area>". Runs, readers and
// stores write why something failed through these (the system's own text, once
// per failure; never file contents), to standard error by Qt's default
// handler. Warnings and infos are on; enable the details with
// QT_LOGGING_RULES="vantorim.*.debug=true", silence an area with
// QT_LOGGING_RULES="vantorim.search.info=false". The window's own areas have
// theirs in gui/common/GuiLogCategories.h ("vantorim.gui.<area>").

#include "core/platform/LogCategory.h"  // lcPlatform, "vantorim.platform"

#include <QLoggingCategory>

namespace vantorim {

Q_DECLARE_LOGGING_CATEGORY(lcApp)       // vantorim.app: settings store, start folder, uninstall
Q_DECLARE_LOGGING_CATEGORY(lcCommon)    // vantorim.common: run model, journal, operation log
Q_DECLARE_LOGGING_CATEGORY(lcRename)    // vantorim.rename
Q_DECLARE_LOGGING_CATEGORY(lcFolders)   // vantorim.folders: folder series, trees, fill levels
Q_DECLARE_LOGGING_CATEGORY(lcFileops)   // vantorim.fileops: copy, move, attributes, sorting, undo
Q_DECLARE_LOGGING_CATEGORY(lcGarbage)   // vantorim.garbage: duplicates, empty folders, JPEG checks
Q_DECLARE_LOGGING_CATEGORY(lcSearch)    // vantorim.search: search and the catalog
Q_DECLARE_LOGGING_CATEGORY(lcFileinfo)  // vantorim.fileinfo: picture facts, tags, thumbnails
Q_DECLARE_LOGGING_CATEGORY(lcComputer)  // vantorim.computer: drives and system figures
Q_DECLARE_LOGGING_CATEGORY(lcFormats)   // vantorim.formats: readers and writers of file formats

// The area a run belongs to, for the scope of the object on its thread:
// common::executeRun logs each failed item to this area's category
// (vantorim.common outside any such scope). One line before the run:
//   const LogArea logArea(lcFolders);
class LogArea {
public:
  using Category = const QLoggingCategory& (*)();
  explicit LogArea(Category category);
  ~LogArea();
  LogArea(const LogArea&) = delete;
  LogArea& operator=(const LogArea&) = delete;
  static const QLoggingCategory& current();

private:
  Category m_before;
};

}  // namespace vantorim

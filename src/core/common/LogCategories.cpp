/*
 * Defines each area's logging category, showing info and above by default, and the run area of
 * each thread: a LogArea sets the area for its lifetime and gives back the one before it when
 * destroyed, so scopes nest.
 */
#include "core/common/LogCategories.h"

namespace vantorim {

Q_LOGGING_CATEGORY(lcApp, "vantorim.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCommon, "vantorim.common", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRename, "vantorim.rename", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFolders, "vantorim.folders", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFileops, "vantorim.fileops", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGarbage, "vantorim.garbage", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSearch, "vantorim.search", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFileinfo, "vantorim.fileinfo", QtInfoMsg)
Q_LOGGING_CATEGORY(lcComputer, "vantorim.computer", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFormats, "vantorim.formats", QtInfoMsg)

namespace {
thread_local LogArea::Category t_runArea = nullptr;
}  // namespace

LogArea::LogArea(Category category) : m_before(t_runArea) { t_runArea = category; }

LogArea::~LogArea() { t_runArea = m_before; }

// With no LogArea alive on this thread, lcCommon.
const QLoggingCategory& LogArea::current() { return t_runArea ? t_runArea() : lcCommon(); }

}  // namespace vantorim

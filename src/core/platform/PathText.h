#pragma once
// Small helpers on paths as text, shared by every layer (the platform layer
// sits at the bottom, so core, gui and cli may all include this).

#include <QString>

namespace vantorim::platform {

// The path with one '/' at its end, added when missing ("/a" -> "/a/",
// "/a/" stays). An empty path becomes "/"; callers for which empty means
// "not set" keep it empty themselves.
inline QString withSlash(QString path) {
  if (!path.endsWith(u'/')) path += u'/';
  return path;
}

}  // namespace vantorim::platform

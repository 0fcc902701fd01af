#pragma once
// A text browser for local pages that never goes to the network: any resource
// that is not a local file (remote pictures, style sheets) is left out instead
// of fetched. Used by the viewer's HTML page and by the help window.

#include <QTextBrowser>

namespace vantorim::viewer {

class LocalTextBrowser : public QTextBrowser {
public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int type, const QUrl& name) override {
    if (!name.isLocalFile() && !name.isRelative()) return {};
    return QTextBrowser::loadResource(type, name);
  }
};

}  // namespace vantorim::viewer

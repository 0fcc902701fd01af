/*
 * Sets up a top-level help window around a LocalTextBrowser that deletes itself when closed.
 * Clicked links are resolved against the current page: local files open inside, and other targets
 * go to the desktop. The title follows the page's document title.
 */
#include "gui/viewer/HelpWindow.h"

#include "gui/viewer/LocalTextBrowser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace vantorim::viewer {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_browser = new LocalTextBrowser(this);
  m_browser->setObjectName(QStringLiteral("HelpBrowser"));
  m_browser->setOpenLinks(false);
  layout->addWidget(m_browser);
  connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    // With setOpenLinks(false), this handler does all navigation, and resolving against the
    // current page makes relative links between help files work.
    const QUrl target = m_browser->source().resolved(link);
    if (target.isLocalFile())
      m_browser->setSource(target);
    else
      QDesktopServices::openUrl(target);  // the user asked for it
  });
  connect(m_browser, &QTextBrowser::sourceChanged, this,
          [this] { setWindowTitle(m_browser->documentTitle()); });
  // Without a primary screen, 1280×800 is assumed. The window takes three quarters of it, at most
  // 1000 pixels wide: 1920×1080 gives 1000×810.
  const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize()
                                                          : QSize(1280, 800);
  resize(std::min(1000, screen.width() * 3 / 4), screen.height() * 3 / 4);
}

void HelpWindow::showPage(const QString& file) {
  m_browser->setSearchPaths({QFileInfo(file).absolutePath()});
  m_browser->setSource(QUrl::fromLocalFile(file));
  setWindowTitle(m_browser->documentTitle());
}

}  // namespace vantorim::viewer

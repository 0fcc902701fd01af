#pragma once
// The program's own window for the help pages, used when the desktop has no
// browser set. Shows local pages only: links between the pages and to their
// sections are followed inside; other addresses go to the desktop only when the
// user clicks them; nothing is fetched from the network.

#include <QWidget>

class QTextBrowser;

namespace vantorim::viewer {

class HelpWindow : public QWidget {
  Q_OBJECT
public:
  explicit HelpWindow(QWidget* parent = nullptr);
  void showPage(const QString& file);
  QTextBrowser* browser() const { return m_browser; }

private:
  QTextBrowser* m_browser = nullptr;
};

}  // namespace vantorim::viewer

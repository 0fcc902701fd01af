#pragma once
// The explorer area of the main window: one or two explorer notebooks with a
// divider between them.

#include <QResizeEvent>
#include <QWidget>

namespace vantorim::gui {

// Lays out the two explorer notebooks and the divider the way SetDualPane says.
class ExplorerArea : public QWidget {
public:
  ExplorerArea(QWidget* parent, QWidget* left, QWidget* bevel, QWidget* right)
      : QWidget(parent), m_left(left), m_bevel(bevel), m_right(right) {}
  void setDual(bool dual) {
    m_dual = dual;
    m_bevel->setVisible(dual);
    m_right->setVisible(dual);
    relayout();
  }
  int leftWidth() const { return m_leftWidth; }
  void setLeftWidth(int w) {
    m_leftWidth = w;
    relayout();
  }

protected:
  // A resize keeps the two panes at half the width each.
  void resizeEvent(QResizeEvent*) override {
    if (m_dual) m_leftWidth = (width() - 2) / 2;
    relayout();
  }

private:
  void relayout() {
    const int h = height();
    if (!m_dual) {
      m_left->setGeometry(0, 0, width(), h);
      return;
    }
    const int lw = qBound(0, m_leftWidth, width() - 2);
    m_left->setGeometry(0, 0, lw, h);
    m_bevel->setGeometry(lw, 0, 2, h);
    m_right->setGeometry(lw + 2, 0, width() - lw - 2, h);
  }
  QWidget* m_left;
  QWidget* m_bevel;
  QWidget* m_right;
  bool m_dual = true;
  int m_leftWidth = 400;
};

inline int treeWidthFor(int notebookWidth) { return qMin(255, int(0.4 * notebookWidth)); }

}  // namespace vantorim::gui

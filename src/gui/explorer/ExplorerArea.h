#pragma once
// The explorer area of the main window: one or two explorer notebooks side by
// side on a splitter the user can drag.

#include <QList>
#include <QResizeEvent>
#include <QSplitter>

namespace vantorim::gui {

// Lays out the two explorer notebooks the way SetDualPane says; a resize of the
// window gives each pane half the width again.
class ExplorerArea : public QSplitter {
public:
  ExplorerArea(QWidget* parent, QWidget* left, QWidget* right) : QSplitter(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("SplitterExplorerArea"));
    setChildrenCollapsible(false);
    setOpaqueResize(true);
    addWidget(left);
    addWidget(right);
    setStretchFactor(0, 1);
    setStretchFactor(1, 1);
  }
  void setDual(bool dual) {
    m_dual = dual;
    widget(1)->setVisible(dual);
    if (dual) setLeftWidth(halfWidth());
  }
  bool dual() const { return m_dual; }
  int halfWidth() const { return (width() - handleWidth()) / 2; }
  int leftWidth() const { return m_dual ? sizes().value(0) : width(); }
  void setLeftWidth(int w) {
    if (!m_dual) return;
    const int room = width() - handleWidth();
    const int left = qBound(1, w, qMax(1, room - 1));
    setSizes({left, qMax(1, room - left)});
  }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QSplitter::resizeEvent(event);
    if (m_dual) setLeftWidth(halfWidth());
  }

private:
  bool m_dual = true;
};

inline int treeWidthFor(int notebookWidth) { return qMin(255, int(0.4 * notebookWidth)); }

}  // namespace vantorim::gui

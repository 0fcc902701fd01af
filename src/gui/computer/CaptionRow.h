#pragma once
// A row of a caption and its right-aligned value, as the information cards list them.

#include <QGridLayout>
#include <QLabel>

namespace vantorim::computer_gui {

struct CaptionRow {
  QLabel* caption = nullptr;
  QLabel* value = nullptr;
};

// Adds the row to `grid`; `lowered` puts the value in a sunken box of its own width.
inline CaptionRow addCaptionRow(QGridLayout* grid, int row, QWidget* parent, bool lowered = false) {
  CaptionRow r{new QLabel(parent), new QLabel(parent)};
  if (lowered) {
    r.value->setFrameShape(QFrame::StyledPanel);
    r.value->setFrameShadow(QFrame::Sunken);
    r.value->setMinimumWidth(70);
  } else {
    grid->setColumnStretch(1, 1);
  }
  // A value that comes later (a figure read every second) must not make the
  // row taller than the tool area measured: one line high from the start.
  r.value->setMinimumHeight(r.value->fontMetrics().height() + 2 * r.value->frameWidth());
  r.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  r.value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(r.caption, row, 0);
  grid->addWidget(r.value, row, 1);
  return r;
}

}  // namespace vantorim::computer_gui

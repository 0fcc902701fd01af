#pragma once
// The rows of the information pages: a caption at the left, its value right-justified.

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace vantorim::fileinfo {

inline QLabel* valueLabel(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

// A titled group holding two caption/value pairs side by side (width and height,
// horizontal and vertical).
inline QGroupBox* pairGroup(QWidget* parent, QLabel* captionA, QLabel* valueA, QLabel* captionB, QLabel* valueB) {
  auto* group = new QGroupBox(parent);
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->addWidget(captionA, 0, 0);
  grid->addWidget(valueA, 0, 1);
  grid->addWidget(captionB, 0, 2);
  grid->addWidget(valueB, 0, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  return group;
}

}  // namespace vantorim::fileinfo

#pragma once
// The two icons beside the TrueType titles (the ".ttf" page of the file
// information and the TTF layer of the rename panel), drawn in code.

class QLabel;
class QWidget;

namespace vantorim::common {

enum class TrueTypeIcon { Left, Right };

// A label 40 pixels wide holding the icon, centred.
QLabel* trueTypeIconLabel(QWidget* parent, TrueTypeIcon which);

}  // namespace vantorim::common

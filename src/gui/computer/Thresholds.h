#pragma once
// The two fill-level thresholds of the drive gauges, in per cent with four
// decimal places. A value that would cross the other threshold is refused with
// a message and the old value stays.

#include "core/app/Settings.h"

namespace vantorim::computer_gui {

class Thresholds {
public:
  double minimum() const { return m_min; }
  double maximum() const { return m_max; }
  // True when the value is taken (or already set); false after the refusal message.
  bool setMinimum(double value, app::TLanguage language);
  bool setMaximum(double value, app::TLanguage language);

private:
  double m_min = 75;
  double m_max = 95;
};

}  // namespace vantorim::computer_gui

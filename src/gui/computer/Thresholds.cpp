/*
 * Setters for the two drive-gauge thresholds. Each normalises the input with
 * computer::toThreshold, takes a value equal to the stored one at once, and refuses one that would
 * cross the other threshold with a translated warning, leaving the stored pair unchanged.
 */
#include "gui/computer/Thresholds.h"

#include "core/computer/DriveFigures.h"
#include "gui/common/DialogService.h"
#include "gui/common/LangText.h"

namespace vantorim::computer_gui {

namespace {
const char* kContext = "TDriveInfo";
}

bool Thresholds::setMinimum(double value, app::TLanguage language) {
  value = computer::toThreshold(value);
  if (value == m_min) return true;
  // Only a strictly larger value is refused, so both thresholds may be equal: with a maximum of
  // 95, a minimum of 95 is taken.
  if (value > m_max) {
    common::LangMessageDlg(common::langText(language, kContext,
                                            "Minimum threshold value may not be larger than the maximum threshold value!"),
                           common::mtWarning, {common::mbOK}, language);
    return false;
  }
  m_min = value;
  return true;
}

bool Thresholds::setMaximum(double value, app::TLanguage language) {
  value = computer::toThreshold(value);
  if (value == m_max) return true;
  if (value < m_min) {
    common::LangMessageDlg(common::langText(language, kContext,
                                            "Maximum threshold value may not be smaller than the minimum threshold value!"),
                           common::mtWarning, {common::mbOK}, language);
    return false;
  }
  m_max = value;
  return true;
}

}  // namespace vantorim::computer_gui

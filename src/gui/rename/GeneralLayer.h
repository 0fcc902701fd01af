#pragma once
// TGeneralLayer: the "Allgemein" layer of the rename panel: the list of the
// twelve modes and the notebook of their option pages, read back as the
// parameters of the general rules. The controls live in the panel's
// TRenameControls; the layer tells the panel when an option changed.

#include "core/rename/GeneralRules.h"
#include "gui/common/PanelKit.h"
#include "gui/rename/RenameControls.h"

#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QScrollArea;

namespace vantorim::rename {

class TLibraryPage;

class TGeneralLayer : public QWidget {
  Q_OBJECT
public:
  // Builds the layer's controls into `controls`; captions and hints go
  // through the panel's `kit`.
  TGeneralLayer(TRenameControls& controls, common::PanelKit& kit, QWidget* parent = nullptr);

  // The values of the option pages as rule parameters.
  GeneralParams params(DateFormat dateFormat) const;
  // Shows the page of mode `m` and enables the fields it uses.
  void showMode(int m);
  // The extensions offered in the extension page: the built-in ones and `additional`.
  void fillExtensionBoxes(const QStringList& additional);
  // The second pages next to the first ones (wide) or behind arrow buttons.
  void setWide(bool wide);
  TLibraryPage* libraryPage() const { return m_libraryPage; }

signals:
  void modeChosen(int mode);
  void optionsChanged();
  void presetWanted();    // the start value to the preselected value
  void continueWanted();  // the start value to the last number + 1

private:
  void buildModeList(QHBoxLayout* layout);
  QWidget* page(const char* name);
  QWidget* part(QWidget* pageWidget);
  void refreshOn(QLineEdit* edit);
  void buildCounterPages();
  void buildTextPages();
  void buildCasePage();
  void buildShortenPage();
  void buildExtensionPage();
  void buildDatePages();
  void buildLibraryPage();
  void buildTakenPage();

  TRenameControls& c;
  common::PanelKit& m_kit;
  QScrollArea* m_modeScroll = nullptr;
  QWidget* m_panelStamm1 = nullptr;
  QWidget* m_panelStamm2 = nullptr;
  QWidget* m_panelDatum1 = nullptr;
  QWidget* m_panelDatum2 = nullptr;
  TLibraryPage* m_libraryPage = nullptr;
};

}  // namespace vantorim::rename

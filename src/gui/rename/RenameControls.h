/*
 * Collects raw pointers to the rename panel's widgets in one plain struct, so code that builds the
 * panel and code that reads or drives it can name each control by its role. It also numbers the
 * option notebook's pages. The struct neither creates nor deletes any widget; it only holds their
 * addresses.
 */
#pragma once
// The controls of the rename panel by their role, shared by the panel, its
// general layer and the tests, and the pages of the general layer's option
// notebook.

#include <QList>

// Forward declarations suffice because the struct stores only pointers.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace vantorim::common {
class TUpDownLong;
}

namespace vantorim::rename {

// Names of the option notebook's pages, in order.
enum OptionPage {
  // The enumerators count up from 0 in page order, so each is the index of its page.
  // kOptionPageCount follows the twelve pages and so equals their number.
  pgStammname1, pgStammname2, pgZeichenkette, pgEinsetzen, pgAusschneiden, pgSchreibung,
  pgNamenkuerzen, pgDateiendung, pgDatumZeit01, pgDatumZeit02, pgExtern, pgAufnahme, kOptionPageCount
};

// One pointer per control, with no behaviour of its own; groups of radio buttons are held as
// lists.
struct TRenameControls {
  QTabBar* layerTabs;
  QStackedWidget* layerPages;
  QGroupBox* modeGroup;
  QList<QRadioButton*> modes;
  QStackedWidget* options;
  QGroupBox* targetGroup;
  QList<QRadioButton*> targetModes;
  QLineEdit* targetDir;
  QCheckBox* recursive;
  QCheckBox* useFileList;
  QCheckBox* logicalSorting;
  QCheckBox* takenOrder;
  QPushButton* preview;
  QLineEdit* baseName;
  QLineEdit* digits;
  common::TUpDownLong* digitsUpDown;
  QLineEdit* startValue;
  common::TUpDownLong* startUpDown;
  QLineEdit* step;
  common::TUpDownLong* stepUpDown;
  QLineEdit* startLetters;
  QToolButton* presetButton;
  QToolButton* continueButton;
  QToolButton* moreButton;
  QToolButton* backButton;
  QGroupBox* extCaseGroup;
  QGroupBox* indexPlaceGroup;
  QGroupBox* completeGroup;
  QLineEdit* searchText;
  QLineEdit* replaceText;
  QLineEdit* insertText;
  QLineEdit* insertPos;
  QGroupBox* insertSideGroup;
  QLineEdit* cutCount;
  QLineEdit* cutPos;
  QGroupBox* cutSideGroup;
  QGroupBox* caseKindGroup;
  QGroupBox* caseTargetGroup;
  QLineEdit* shortenCount;
  QGroupBox* shortenSideGroup;
  QGroupBox* shortenKindGroup;
  QGroupBox* shortenTargetGroup;
  QComboBox* oldExt;
  QComboBox* newExt;
  QCheckBox* allExt;
  QGroupBox* dateSourceGroup;
  QLabel* dateLabel;
  QLineEdit* date;
  QLabel* timeLabel;
  QLineEdit* time;
  QGroupBox* placementGroup;
  QGroupBox* arrangementGroup;
  QToolButton* formatButton;
  QGroupBox* dateOrderGroup;
  QToolButton* formatBackButton;
  QComboBox* libraryBox;
  QLineEdit* takenPattern;
  QPlainTextEdit* takenCorrections;
  QGroupBox* takenFallbackGroup;
};

}  // namespace vantorim::rename

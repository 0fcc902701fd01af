#pragma once
// TFormOptionen: the options dialog. Edits the settings, writes them to the
// settings store on OK (after checking them) and manages the list of linked
// renaming libraries, which is saved at once.

#include "core/app/Settings.h"

#include <QDialog>
#include <QPoint>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace vantorim::app {

class TFormOptionen : public QDialog {
  Q_OBJECT
public:
  explicit TFormOptionen(SettingsStore store, QWidget* parent = nullptr);
  // Width of the yellow frame around the dialog.
  static constexpr int kFrame = 21;

  // At creation: loads "DLL_Liste.txt" of the working directory (errors ignored).
  void loadLibraryList(const QString& workingDirectory);
  QStringList linkedLibraries() const;

  // Fills every control from the settings and the current language, then runs modally.
  int showOptions();
  // Refills the controls without showing the dialog (tests, screenshots).
  void prepare();
  // OK: checks, writes and applies; false (dialog stays open) after a message.
  bool applyValues();

  // The controls by their names.
  QTabWidget* tabs() const { return m_tabs; }
  QLineEdit* edit(int i) const { return m_edits[i]; }  // 0 left, 1 right, 2 working dir, 3 log file
  QToolButton* folderButton(int i) const { return m_folderButtons[i]; }
  QLineEdit* startValue() const { return m_startValue; }
  QRadioButton* dateFormat(int i) const { return m_date[i]; }
  QRadioButton* timeFormat(int i) const { return m_time[i]; }
  QCheckBox* showHidden() const { return m_showHidden; }
  QSpinBox* journalDays() const { return m_journalDays; }
  QSpinBox* journalRuns() const { return m_journalRuns; }
  QCheckBox* popUpLeft() const { return m_popLeft; }
  QCheckBox* popUpRight() const { return m_popRight; }
  QSpinBox* hintSize() const { return m_hintSize; }
  QSlider* transparency() const { return m_transparency; }
  QComboBox* highlight() const { return m_highlight; }
  QComboBox* borderType() const { return m_borderType; }
  QCheckBox* borderJustForPictures() const { return m_borderPictures; }
  QCheckBox* hideCaption() const { return m_hideCaption; }
  QCheckBox* thumbnailDetails() const { return m_details; }
  QCheckBox* detailHint() const { return m_detailHint; }
  QCheckBox* showSmallIcon() const { return m_smallIcon; }
  QCheckBox* showXLIcons() const { return m_xlIcons; }
  QCheckBox* loadAllThumbs() const { return m_loadAll; }
  QSlider* borderSize() const { return m_borderSize; }
  QSlider* thumbWidth() const { return m_thumbWidth; }
  QSlider* thumbHeight() const { return m_thumbHeight; }
  QSlider* hSpacing() const { return m_hSpacing; }
  QSlider* vSpacing() const { return m_vSpacing; }
  QTabWidget* thumbnailTabs() const { return m_thumbTabs; }
  QCheckBox* useCachedThumbs() const { return m_cached; }
  QGroupBox* storageGroup() const { return m_storageGroup; }
  QRadioButton* storage(int i) const { return m_storage[i]; }
  QListWidget* linkedList() const { return m_linked; }
  QListWidget* availableList() const { return m_available; }
  QPushButton* addLibraryButton() const { return m_addLib; }
  QPushButton* removeLibraryButton() const { return m_removeLib; }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }

  void addLibrary();
  void removeLibraries();

signals:
  // OK stored new settings (AppSettings holds them): hand them to panels and lists.
  void settingsApplied();
  // The linked libraries changed (names in the list's order).
  void libraryListChanged(const QStringList& names);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void build();
  QWidget* buildBasicTab();
  QWidget* buildThumbnailTab();
  QWidget* buildLibraryTab();
  void applyLanguage();
  void fillFromSettings();
  void chooseFolder(int i);
  void saveLibraryList();
  QString t(const char* source) const;

  SettingsStore m_store;
  QString m_libraryListFolder;
  QPoint m_dragFrom;
  QLabel* m_title = nullptr;
  QTabWidget* m_tabs = nullptr;
  QLineEdit* m_edits[4] = {};
  QLabel* m_editLabels[4] = {};
  QToolButton* m_folderButtons[3] = {};
  QLabel* m_startLabel = nullptr;
  QLineEdit* m_startValue = nullptr;
  QLabel* m_memoLabels[2] = {};
  QPlainTextEdit* m_memos[2] = {};
  QGroupBox* m_dateGroup = nullptr;
  QRadioButton* m_date[2] = {};
  QGroupBox* m_timeGroup = nullptr;
  QRadioButton* m_time[2] = {};
  QCheckBox* m_showHidden = nullptr;
  QGroupBox* m_journalGroup = nullptr;
  QLabel* m_journalDaysLabel = nullptr;
  QSpinBox* m_journalDays = nullptr;
  QLabel* m_journalRunsLabel = nullptr;
  QSpinBox* m_journalRuns = nullptr;
  QGroupBox* m_popGroup = nullptr;
  QCheckBox* m_popLeft = nullptr;
  QCheckBox* m_popRight = nullptr;
  QLabel* m_hintSizeLabel = nullptr;
  QSpinBox* m_hintSize = nullptr;
  QLabel* m_transparencyLabel = nullptr;
  QLabel* m_transparencyEnds[2] = {};
  QSlider* m_transparency = nullptr;
  QGroupBox* m_thumbGroup = nullptr;
  QTabWidget* m_thumbTabs = nullptr;
  QLabel* m_highlightLabel = nullptr;
  QComboBox* m_highlight = nullptr;
  QLabel* m_borderTypeLabel = nullptr;
  QComboBox* m_borderType = nullptr;
  QCheckBox* m_borderPictures = nullptr;
  QCheckBox* m_hideCaption = nullptr;
  QCheckBox* m_details = nullptr;
  QCheckBox* m_detailHint = nullptr;
  QCheckBox* m_smallIcon = nullptr;
  QCheckBox* m_xlIcons = nullptr;
  QCheckBox* m_loadAll = nullptr;
  QLabel* m_sliderLabels[5] = {};
  QSlider* m_borderSize = nullptr;
  QSlider* m_thumbWidth = nullptr;
  QSlider* m_thumbHeight = nullptr;
  QSlider* m_hSpacing = nullptr;
  QSlider* m_vSpacing = nullptr;
  QCheckBox* m_cached = nullptr;
  QGroupBox* m_storageGroup = nullptr;
  QRadioButton* m_storage[2] = {};
  QLabel* m_linkedLabel = nullptr;
  QListWidget* m_linked = nullptr;
  QLabel* m_availableLabel = nullptr;
  QListWidget* m_available = nullptr;
  QPushButton* m_addLib = nullptr;
  QPushButton* m_removeLib = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};

}  // namespace vantorim::app

#pragma once
// TMP3TagAdjustments: the settings of the tag write run of the MP3 layer, on
// the right side of the main window. Tab 0 sets album tags for all files
// (mode 0), tab 1 takes the tags from the file names (mode 1).

#include "core/app/Settings.h"
#include "core/rename/Mp3TagWrite.h"
#include "gui/common/LangText.h"
#include "gui/common/PanelKit.h"
#include "gui/common/ToolPanel.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QVBoxLayout;
class QToolButton;

namespace vantorim::rename {

class TMP3TagAdjustments : public QWidget, public common::LanguageAware, public gui::ToolPanel {
  Q_OBJECT
public:
  explicit TMP3TagAdjustments(QWidget* parent = nullptr);

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }

  // 0 album tags, 1 file name -> tag: the tab shown when the write starts.
  int writeMode() const;
  void setWriteMode(int mode);
  // Tab 0's values; titles and artists one per line.
  AlbumTags albumTags() const;
  // Tab 1's values: the codes of the first N data fields, the cut-off sign, genre and comment.
  NameToTags nameToTags() const;
  int dataFieldCount() const { return m_fieldCount; }
  void setDataFieldCount(int n);
  // Chooses the content of data field `index` (0..4) as the user would.
  void chooseDataField(int index, TagField content);
  QList<TagField> codes() const { return m_codes; }
  // Empty the entries of a tab as its clear button does.
  void clearAlbumTab();
  void clearNameTab();

  struct Controls {
    QTabWidget* tabs;
    // tab 0
    QToolButton* albumClear;
    QLineEdit* album;
    QCheckBox* artistIsList;
    QLineEdit* artist;
    QPlainTextEdit* artistList;
    QPlainTextEdit* titleList;
    QLineEdit* year;
    QComboBox* albumGenre;
    QLineEdit* albumComment;
    QGroupBox* version;
    // tab 1
    QToolButton* nameClear;
    QGroupBox* fieldCount;
    QList<QComboBox*> fields;
    QLineEdit* cutOff;
    QComboBox* nameGenre;
    QLineEdit* nameComment;
  };
  const Controls& controls() const { return c; }

protected:
  void applyLanguage() override;
  void paintEvent(QPaintEvent* event) override;

private:
  // The layout of a tab: its title strip with the clear button first.
  QVBoxLayout* tabLayout(QWidget* page, const char* title, QToolButton*& clear);
  QWidget* buildAlbumTab();
  QWidget* buildNameTab();
  void fillFieldBoxes();
  void fieldCountPicked(int index);
  void fieldChosen(int box);

  Controls c{};
  int m_fieldCount = 1;
  QList<TagField> m_codes{TagField::Unset, TagField::Unset, TagField::Unset, TagField::Unset, TagField::Unset};
  bool m_languageSet = false;
  common::CaptionTable m_captions;
  common::PanelKit m_kit;
};

// The 126 genre names, sorted, for the genre boxes.
void fillGenreBox(QComboBox* box);

}  // namespace vantorim::rename

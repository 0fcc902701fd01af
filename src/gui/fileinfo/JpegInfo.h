#pragma once
// TJPEGInfo: the ".jpg" page of the file information panel with three views:
// the JFIF header values, the EXIF text and the IPTC tags as editable fields,
// which are saved into a copy of the picture or into the picture itself.

#include "core/fileinfo/ImgData.h"
#include "core/fileinfo/JpegHeader.h"
#include "gui/common/LangText.h"

#include <QThreadPool>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace vantorim::fileinfo {

class TJPEGInfo : public QWidget, public common::LanguageAware {
  Q_OBJECT
public:
  enum View { General, Exif, Iptc };

  // What the page shows of one file; read off the UI thread.
  struct Loaded {
    QString path;
    TJPEGHeader header;
    std::shared_ptr<TImgData> picture;  // read, with its IPTC data
    QStringList exifLines;
    bool verbose = false;
  };
  static Loaded load(const QString& path, bool verbose, int language);

  // Chooses the file a copy is saved to: folder and name in, false on cancel.
  using SavePrompt = std::function<bool(const QString& title, QString& folder, QString& name)>;

  explicit TJPEGInfo(QWidget* parent = nullptr);
  ~TJPEGInfo() override;

  QString filename() const { return m_filename; }
  void setFilename(const QString& path);
  void show(Loaded loaded);
  bool verbose() const;

  View view() const { return m_view; }
  void setView(View view);
  // Tests replace the save dialog.
  void setSavePrompt(SavePrompt prompt) { m_savePrompt = std::move(prompt); }

  // Page "General" values by caption order; the EXIF text; the IPTC rows.
  QString generalValue(int row) const;
  QGroupBox* thumbnailGroup() const { return m_thumbGroup; }
  QGroupBox* resolutionGroup() const { return m_resGroup; }
  QPlainTextEdit* exifText() const { return m_exif; }
  QCheckBox* verboseBox() const { return m_verbose; }
  QList<QLineEdit*> iptcFields() const { return m_fields; }
  QList<QLabel*> iptcLabels() const { return m_rowLabels; }
  QLabel* headline() const { return m_headline; }
  QLabel* creationDate() const { return m_date; }
  QPushButton* chooseTagsButton() const { return m_choose; }
  QPushButton* writeTagsButton() const { return m_write; }
  TImgData* picture() const { return m_loaded.picture.get(); }

  void chooseTags();
  // Saves the edited tags into a copy, or into the picture itself when the
  // user keeps its name and says yes; the path written, or empty.
  QString writeTags();

signals:
  void notice(const QString& text);
  // A reading asked for by the page itself (the trace setting) has come back.
  void readAgainDone();

protected:
  void applyLanguage() override;

private:
  // Reads the file again on the worker, for another trace setting.
  void readAgain();
  void buildGeneral(QWidget* page);
  void buildIptcRows();
  // Copies the edit fields' texts into their tags.
  void storeEdits();
  // Writes the tags into the shown picture (checked, old file to the trash).
  QString writeTagsInPlace();
  void fillGeneral();
  void fillExif();
  void fillIptc();

  QString m_filename;
  Loaded m_loaded;
  View m_view = General;
  SavePrompt m_savePrompt;
  QToolButton* m_viewButtons[3]{};
  QStackedWidget* m_pages;
  QLabel *m_generalHeader, *m_exifHeader, *m_iptcHeader;
  QGroupBox *m_sizeGroup, *m_resGroup, *m_thumbGroup, *m_commentGroup;
  QList<QLabel*> m_generalCaptions, m_generalValues;
  QPlainTextEdit* m_comment;
  QPlainTextEdit* m_exif;
  QCheckBox* m_verbose;
  QPushButton *m_choose, *m_write;
  QLabel *m_headline, *m_date;
  QWidget* m_rows;
  QList<QLabel*> m_rowLabels;
  QList<QLineEdit*> m_fields;
  QThreadPool m_pool;
};

}  // namespace vantorim::fileinfo

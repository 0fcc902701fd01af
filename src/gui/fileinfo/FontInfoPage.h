#pragma once
// TFontTTFInfo: the ".ttf" page of the file information panel: the copyright,
// family, style and full name stored in a TrueType font, and a sample text
// set in the font itself. A font that is not installed is added to the
// application's fonts while the page shows it and removed when the page shows
// another file, is released or goes away.

#include "gui/common/LangText.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class QLabel;

namespace vantorim::fileinfo {

class TFontTTFInfo : public QWidget, public common::LanguageAware {
  Q_OBJECT
public:
  // What the page shows of one file; read off the UI thread.
  struct Loaded {
    QString path;
    bool opened = true;  // false: the file could not be opened, `error` says why
    QString error;
    QString copyright, family, style, fullName;
    bool installed = false;  // lies in a font folder: drawn by family, never added
    bool tooLarge = false;   // larger than kMaxFontBytes: names only, no sample
    QByteArray data;         // the file, for adding it to the application's fonts
  };
  static constexpr qint64 kMaxFontBytes = qint64(64) << 20;
  static Loaded load(const QString& path);

  explicit TFontTTFInfo(QWidget* parent = nullptr);
  ~TFontTTFInfo() override;

  QString filename() const { return m_filename; }
  // Reads and shows a file; the same name again does nothing.
  void setFilename(const QString& path) {
    if (path != m_filename) display(load(path));
  }
  void display(Loaded loaded);
  // Removes the font added for the sample, empties the page and forgets the
  // file, so that showing it again reads it again.
  void release();

  // The application font added for the sample; -1 when none is.
  int applicationFontId() const { return m_fontId; }
  // The three lines of the sample.
  static QString sampleText();

  enum Value { Copyright, Family, Style, FullName, kValues };
  QLabel* valueLabel(Value v) const { return m_values[v]; }
  QLabel* sample() const { return m_sample; }
  QLabel* title() const { return m_title; }
  QWidget* leftBlock() const { return m_left; }

protected:
  void applyLanguage() override;

private:
  void clearValues();
  void showNote(const char* source, const QString& detail = QString());
  void removeFont();

  QString m_filename;
  int m_fontId = -1;
  const char* m_note = nullptr;  // the note the sample area shows instead of a sample
  QString m_noteDetail;
  QWidget* m_left;
  QLabel* m_title;
  QLabel* m_captions[kValues]{};
  QLabel* m_values[kValues]{};
  QLabel* m_sample;
};

}  // namespace vantorim::fileinfo

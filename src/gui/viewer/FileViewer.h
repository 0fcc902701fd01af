#pragma once
// TFileViewer: the right side's viewer page. Shows the file selected in the
// left list, chosen by its extension: pictures fitted by their longer side,
// PDF documents, HTML and plain text in a light text view that never loads
// anything from the network, and a page that says so for types nothing here
// can show.

#include "core/app/ViewerRules.h"
#include "gui/common/LangText.h"
#include "gui/common/ToolPanel.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QPdfDocument;
class QPdfView;
class QStackedWidget;
class QTextBrowser;

namespace vantorim::viewer {

class TFileViewer : public QWidget,
                    public common::LanguageAware,
                    public gui::ToolPanel,
                    public gui::FollowsFocusedItem {
  Q_OBJECT
public:
  explicit TFileViewer(QWidget* parent = nullptr);
  ~TFileViewer() override;

  QWidget* widget() override { return this; }
  void setLanguage(app::TLanguage value) override { common::LanguageAware::setLanguage(value); }
  // Empty: reset (the main window passes it when the view changes); the
  // selection being cleared never reaches here, so the last file stays.
  void showItem(const QString& path) override;

  // Nothing happens for an empty path or the path already shown.
  void setFilePath(const QString& path);
  QString filePath() const { return m_filePath; }
  // Back to the blank page. The path is forgotten too, so that selecting the
  // same file again shows it.
  void ResetViewer();

  app::ViewerPage currentPage() const;
  // The size the picture is shown in (its fitted size), or empty.
  QSize shownPictureSize() const;
  QLabel* pictureLabel() const { return m_picture; }
  QTextBrowser* textView() const { return m_text; }
  QPdfDocument* pdfDocument() const { return m_pdf; }
  QLabel* unsupportedLabel() const { return m_unsupported; }

  QSize sizeHint() const override { return app::kViewerMinimumSize; }

protected:
  void applyLanguage() override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void showPage(app::ViewerPage page);
  // Fits the picture in memory into the page; keeps the previous image when
  // `image` is null.
  void displayPicture();
  void showText(const QString& path);

  QString m_filePath;
  QStackedWidget* m_pages = nullptr;
  QLabel* m_picture = nullptr;
  QImage m_image;  // the loaded picture, refitted on resize without reloading
  QTextBrowser* m_text = nullptr;
  QPdfDocument* m_pdf = nullptr;
  QPdfView* m_pdfView = nullptr;
  QLabel* m_unsupported = nullptr;
  QLabel* m_movieNote = nullptr;
};

}  // namespace vantorim::viewer

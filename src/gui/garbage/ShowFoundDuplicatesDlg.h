#pragma once
// TShowFoundDuplicatesDlg: the duplicate finder's result. Groups on the left,
// a picture preview on the right, the files of the selected group with their
// marks below, and what happens to the marked files: moved to the trash, or
// replaced by shared copies of the group's kept file (reflinks, offered only
// where the file system has them, else disabled with the reason; or hard
// links, with the warning that a change to one then changes all). Every file
// is checked again right before it goes; deleting the last copy of a group
// needs its own confirmation.

#include "core/app/Settings.h"
#include "core/garbage/DuplicateFinder.h"
#include "core/garbage/SharedCopies.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QLabel;
class QListView;
class QPushButton;
class QRadioButton;

namespace vantorim::garbage::gui {

class DuplicateFileModel;
class DuplicateGroupModel;

class TShowFoundDuplicatesDlg : public QDialog {
  Q_OBJECT
public:
  // `groups` belongs to the caller and outlives the dialog; marks are stored in it.
  TShowFoundDuplicatesDlg(std::vector<DuplicateGroup>* groups, app::TLanguage language, QWidget* parent = nullptr);
  ~TShowFoundDuplicatesDlg() override;

  // Operations of the buttons and lists.
  void selectGroup(int group);
  void markDuplicates();
  void deleteMarked();  // or replaces them, as the choice says
  void openReferenceFile(int group);

  // What happens to the marked files.
  enum class MarkedAction { Trash, Reflink, HardLink };
  void setMarkedAction(MarkedAction action);
  MarkedAction markedAction() const;

  // The last deletion's and replacement's outcome (for the panel and tests).
  const TrashOutcome& lastDeletion() const { return m_outcome; }
  const ShareOutcome& lastReplacement() const { return m_shared; }
  // What the marks free, as the dialog shows it.
  QString markSummaryText() const;
  bool previewShown() const;

  struct Controls {
    QListView* groups;
    QListView* files;
    QLabel* preview;
    QLabel* summary;
    QRadioButton* toTrash;
    QRadioButton* toReflink;
    QRadioButton* toHardLink;
    QLabel* actionNote;  // why reflinks are not offered, or the warning of hard links
    QPushButton* mark;
    QPushButton* remove;
    QPushButton* abort;
  };
  const Controls& controls() const { return c; }
  DuplicateFileModel* fileModel() const { return m_fileModel; }

  // Picture extensions the preview shows (lower case, leading dot).
  static const QStringList& pictureExtensions();

signals:
  // Files were moved to the trash: the result is out of date.
  void filesDeleted();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QString text(const char* source) const;
  void updateSummary();
  void showPreview(const QString& path);
  void updateAction();
  void replaceMarked(MarkedAction action);

  std::vector<DuplicateGroup>* m_groups;
  app::TLanguage m_language;
  DuplicateGroupModel* m_groupModel;
  DuplicateFileModel* m_fileModel;
  Controls c{};
  QImage* m_picture = nullptr;
  TrashOutcome m_outcome;
  ShareOutcome m_shared;
  platform::OpResult m_reflinks;  // whether the files' volumes have reflinks
  QPoint m_dragOffset;
};

}  // namespace vantorim::garbage::gui

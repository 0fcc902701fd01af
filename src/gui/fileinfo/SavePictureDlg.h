#pragma once
// TSavePictureDlg: the borderless dialog that chooses the folder and name a
// copy of a picture is saved under, with a folder tree and a file list.

#include "core/app/Settings.h"

#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QListView;
class QTreeView;

namespace vantorim::fileinfo {

class TSavePictureDlg : public QDialog {
  Q_OBJECT
public:
  TSavePictureDlg(const QString& title, const QString& folder, const QString& name, app::TLanguage language,
                  QWidget* parent = nullptr);

  QString directory() const;
  QString filename() const;
  QLineEdit* nameEdit() const { return m_name; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void showFolder(const QString& folder);

  QFileSystemModel *m_folders, *m_files;
  QTreeView* m_tree;
  QListView* m_list;
  QLineEdit* m_name;
  QString m_folder;
  QPoint m_dragFrom;
};

// Shows the dialog; true with `folder` and `name` set when the user saves.
bool runSavePictureDlg(QWidget* parent, const QString& title, QString& folder, QString& name,
                       app::TLanguage language);

}  // namespace vantorim::fileinfo

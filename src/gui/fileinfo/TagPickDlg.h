#pragma once
// TTagPickDlg: chooses which IPTC tags a picture carries: tags available on
// the left, tags used on the right, moved with four buttons or a double click.

#include "core/fileinfo/ImgData.h"
#include "core/app/Settings.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace vantorim::fileinfo {

class TTagPickDlg : public QDialog {
  Q_OBJECT
public:
  TTagPickDlg(TImgData& picture, app::TLanguage language, QWidget* parent = nullptr);

  QListWidget* available() const { return m_left; }
  QListWidget* used() const { return m_right; }
  enum Move { Right, AllRight, Left, AllLeft };
  QPushButton* moveButton(Move m) const { return m_moves[m]; }
  void move(Move m);

  void accept() override;

private:
  void moveItems(QListWidget* from, QListWidget* to, bool all);
  void updateButtons();

  TImgData& m_picture;
  QListWidget *m_left, *m_right;
  QPushButton* m_moves[4]{};
};

}  // namespace vantorim::fileinfo

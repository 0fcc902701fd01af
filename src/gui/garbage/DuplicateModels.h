#pragma once
// The result dialog's lists as models over the one result: the groups (one
// line each) and the files of the selected group with a check box for the
// mark. Views ask only for the visible rows, so 10 000 groups and 100 000
// files show at once.

#include "core/garbage/DuplicateFinder.h"

#include <QAbstractListModel>

#include <vector>

namespace vantorim::garbage::gui {

class DuplicateGroupModel : public QAbstractListModel {
  Q_OBJECT
public:
  explicit DuplicateGroupModel(std::vector<DuplicateGroup>* groups, QObject* parent = nullptr)
      : QAbstractListModel(parent), m_groups(groups) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  // "(" + files + "x) " + the reference file's name.
  QVariant data(const QModelIndex& index, int role) const override;
  void reset();

private:
  std::vector<DuplicateGroup>* m_groups;
};

class DuplicateFileModel : public QAbstractListModel {
  Q_OBJECT
public:
  explicit DuplicateFileModel(std::vector<DuplicateGroup>* groups, QObject* parent = nullptr)
      : QAbstractListModel(parent), m_groups(groups) {}
  // The group shown (−1: none).
  void showGroup(int group);
  int group() const { return m_group; }
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Re-reads the marks of the shown group.
  void refresh();

signals:
  void marksChanged();

private:
  std::vector<DuplicateGroup>* m_groups;
  int m_group = -1;
};

}  // namespace vantorim::garbage::gui

/*
 * Two list models read one vector of duplicate groups through a pointer they neither own nor copy.
 * The group model shows one row per group, and the file model shows the entries of one chosen
 * group, with a check box bound to each entry's mark. When the vector changes elsewhere, the owner
 * calls reset on the group model and showGroup or refresh on the file model so that views re-read
 * their rows. Checking a box writes the mark into the shared vector and emits marksChanged.
 */
#include "gui/garbage/DuplicateModels.h"

#include "core/platform/NativePath.h"

#include <QFileInfo>

namespace vantorim::garbage::gui {

int DuplicateGroupModel::rowCount(const QModelIndex& parent) const {
  // A flat list: child indexes never have rows.
  return parent.isValid() ? 0 : int(m_groups->size());
}

QVariant DuplicateGroupModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(m_groups->size())) return {};
  const DuplicateGroup& g = (*m_groups)[std::size_t(index.row())];
  // An empty group has no reference entry g[0], so it yields no text.
  if (g.empty()) return {};
  if (role == Qt::DisplayRole)
    return QStringLiteral("(%1x) %2").arg(g.size()).arg(QFileInfo(platform::displayPath(g[0].file.path)).fileName());
  if (role == Qt::ToolTipRole) return platform::displayPath(g[0].file.path);
  return {};
}

// Nothing is done between begin and end, so views drop their cached rows and ask rowCount again
// after the vector was changed outside.
void DuplicateGroupModel::reset() {
  beginResetModel();
  endResetModel();
}

void DuplicateFileModel::showGroup(int group) {
  beginResetModel();
  // An out-of-range group becomes -1, which makes rowCount return 0.
  m_group = group >= 0 && group < int(m_groups->size()) ? group : -1;
  endResetModel();
}

int DuplicateFileModel::rowCount(const QModelIndex& parent) const {
  // m_group is checked against the current size again because the vector can shrink after
  // showGroup.
  if (parent.isValid() || m_group < 0 || m_group >= int(m_groups->size())) return 0;
  return int((*m_groups)[std::size_t(m_group)].size());
}

QVariant DuplicateFileModel::data(const QModelIndex& index, int role) const {
  // rowCount() with the default parent also confirms that m_group still names an existing group
  // before it is used as an index.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const DuplicateEntry& e = (*m_groups)[std::size_t(m_group)][std::size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return platform::displayPath(e.file.path);
    case Qt::CheckStateRole: return e.marked ? Qt::Checked : Qt::Unchecked;
    default: return {};
  }
}

bool DuplicateFileModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= rowCount()) return false;
  DuplicateEntry& e = (*m_groups)[std::size_t(m_group)][std::size_t(index.row())];
  // Any state but Checked, including PartiallyChecked, clears the mark.
  e.marked = value.toInt() == Qt::Checked;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  emit marksChanged();
  return true;
}

Qt::ItemFlags DuplicateFileModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

void DuplicateFileModel::refresh() {
  // Only the check state is signalled, so views re-read the marks but not the paths.
  if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

}  // namespace vantorim::garbage::gui

/*
 * Holds the lines and answers the view's questions about them; only a whole-list reset changes
 * them.
 */
#include "kit/ListLines.h"

ListLines::ListLines(QObject *parent)
    : QAbstractListModel(parent)
{}

void ListLines::setLines(const QStringList &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

int ListLines::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a line, and lines have no children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant ListLines::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_lines.at(index.row());
    return {};
}

Qt::ItemFlags ListLines::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

/*
 * The lines of a list box (ListControl) as a read-only model: one text per
 * row, selectable, never edited. The lines are replaced all at once, as a
 * list box is cleared and filled again, so that a view lays out tens of
 * thousands of them in one go rather than one insertion at a time.
 */
#pragma once

#include <QAbstractListModel>
#include <QStringList>

class ListLines : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ListLines(QObject *parent = nullptr);

    // Replaces every line; views lose their selection, as after a clear.
    void setLines(const QStringList &lines);
    const QStringList &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QStringList m_lines;
};

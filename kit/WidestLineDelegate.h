/*
 * The item delegate of a ListControl. A list whose lines are all as high as
 * one another is laid out from the size of a single line, which the view
 * takes from its last line; this delegate answers with the size of the line
 * drawn widest instead, so that a long name further up still gets its
 * horizontal scroll range. The widest line is found by adding up the advance
 * of each character, kerning left out, which costs a fraction of laying out
 * every line; only that line is then measured in full.
 */
#pragma once

#include <QStyledItemDelegate>

class WidestLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit WidestLineDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

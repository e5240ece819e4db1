/*
 * Shows text lines through a ListLines model and reduces Qt's selection model to a single line
 * number. Filling, counting and reading text go straight to the model, and the selection is read
 * afresh from the view at each call, so no second copy can fall out of step.
 */
#include "kit/ListControl.h"

#include "kit/ListLines.h"
#include "kit/WidestLineDelegate.h"

ListControl::ListControl(QWidget *parent)
    : QListView(parent)
    , m_lines(new ListLines(this))
{
    setModel(m_lines);
    setItemDelegate(new WidestLineDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ListControl::setLines(const QStringList &lines)
{
    // The model reset drops the selection without a selectionChanged(), so itemSelectionChanged()
    // is not raised here.
    m_lines->setLines(lines);
}

const QStringList &ListControl::lines() const
{
    return m_lines->lines();
}

int ListControl::count() const
{
    return int(m_lines->lines().size());
}

QString ListControl::text(int line) const
{
    // QStringList::value() gives an empty string when out of range, so selectedText() can pass -1
    // on.
    return m_lines->lines().value(line);
}

int ListControl::selectedLine() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

QString ListControl::selectedText() const
{
    return text(selectedLine());
}

void ListControl::selectLine(int line)
{
    if (selectedLine() == line)
        return;
    if (line < 0 || line >= count())
        clearSelection();
    else
        selectionModel()->setCurrentIndex(m_lines->index(line),
                                          QItemSelectionModel::ClearAndSelect);
}

void ListControl::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QListView::selectionChanged(selected, deselected);
    emit itemSelectionChanged();
}

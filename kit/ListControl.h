/*
 * A list box of the forms: an unsorted, single-selection list of text lines.
 * The lines are shown through a model (ListLines) rather than one widget item
 * each, and all are as high as one another, so that a list of tens of
 * thousands of lines is filled, shown and scrolled at once. Lines are given
 * all together with setLines(), which also clears the selection, as a list box
 * that is cleared and filled again.
 *
 * Lines are counted from 0; -1 stands for "no line", as a list box's index.
 * itemSelectionChanged() is raised whenever the selection changes, by the
 * user (mouse or keyboard) or by selectLine().
 */
#pragma once

#include <QListView>
#include <QStringList>

class ListLines;

class ListControl : public QListView
{
    Q_OBJECT

public:
    explicit ListControl(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);
    const QStringList &lines() const;
    int count() const;
    // The text of a line; empty for a line that is not there.
    QString text(int line) const;

    int selectedLine() const;
    // Empty when no line is selected.
    QString selectedText() const;
    // Selects the line, or none when it is not there. A line that is selected already
    // stays so, and nothing is raised.
    void selectLine(int line);

signals:
    void itemSelectionChanged();

protected:
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;

private:
    ListLines *m_lines;
};

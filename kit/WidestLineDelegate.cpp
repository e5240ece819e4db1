/*
 * Picks the line that is measured for the whole list: the character advances of every line are
 * added up, and the base delegate then sizes the widest one. The advances are cached for one
 * sizeHint() call only, so a change of font or lines needs no clearing.
 */
#include "kit/WidestLineDelegate.h"

#include "kit/ListLines.h"

#include <QFontMetrics>
#include <QHash>

#include <array>

namespace {

// The advance of each character in one font, measured once per character.
class Advances
{
public:
    explicit Advances(const QFont &font)
        : m_metrics(font)
    {
        // -1 marks a character not measured yet; 0 would not do, as a real advance may be 0.
        m_latin1.fill(-1);
    }

    int of(const QString &text)
    {
        int width = 0;
        for (const QChar c : text)
            width += of(c);
        return width;
    }

private:
    int of(QChar c)
    {
        if (c.unicode() < m_latin1.size()) {
            int &advance = m_latin1[c.unicode()];
            if (advance < 0)
                advance = m_metrics.horizontalAdvance(c);
            return advance;
        }
        const auto found = m_other.constFind(c.unicode());
        if (found != m_other.cend())
            return *found;
        return *m_other.insert(c.unicode(), m_metrics.horizontalAdvance(c));
    }

    QFontMetrics m_metrics;
    std::array<int, 256> m_latin1;
    QHash<char16_t, int> m_other;
};

} // namespace

WidestLineDelegate::WidestLineDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

QSize WidestLineDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ListLines *>(index.model());
    if (!model)
        return QStyledItemDelegate::sizeHint(option, index);
    Advances advances(option.font);
    int widestRow = index.row();
    // Starting below 0 lets even an empty line be chosen, and the strict comparison keeps the
    // first of equals: widths 40, 90, 90 choose row 1.
    int widest = -1;
    const QStringList &lines = model->lines();
    for (int row = 0; row < int(lines.size()); ++row) {
        const int width = advances.of(lines.at(row));
        if (width > widest) {
            widest = width;
            widestRow = row;
        }
    }
    return QStyledItemDelegate::sizeHint(option, model->index(widestRow));
}

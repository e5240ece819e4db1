#include "kit/FormKit.h"

#include "kit/FixedColours.h"
#include "kit/LineControl.h"
#include "kit/ListControl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace FormKit {

namespace {

// Names a new control and puts it at its rectangle; one that shows the user's data also
// takes its accessible name here.
template <typename Control>
Control *place(Control *control, const char *name, const QRect &rect,
               const char *accessibleName = nullptr)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(rect);
    if (accessibleName)
        control->setAccessibleName(QString::fromLatin1(accessibleName));
    return control;
}

// The same for a control that takes the focus by click as well as by Tab.
template <typename Control>
Control *placeFocusable(Control *control, const char *name, const QRect &rect,
                        const char *accessibleName = nullptr)
{
    place(control, name, rect, accessibleName);
    control->setFocusPolicy(Qt::StrongFocus);
    return control;
}

} // namespace

int pixels(int twips)
{
    return twips / twipsPerPixel;
}

QRect twips(int left, int top, int width, int height)
{
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

// Looked up once: every control asks, and the list of installed families is long.
QString sansFamily()
{
    static const QString family = [] {
        const QStringList preferred = {"MS Sans Serif",   "Microsoft Sans Serif", "Arial",
                                       "Liberation Sans", "Nimbus Sans",          "DejaVu Sans"};
        const QStringList installed = QFontDatabase::families();
        for (const QString &candidate : preferred) {
            if (installed.contains(candidate, Qt::CaseInsensitive))
                return candidate;
        }
        return QStringLiteral("MS Sans Serif");
    }();
    return family;
}

QFont sansFont(qreal points, bool bold, bool underline)
{
    QFont font(sansFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setUnderline(underline);
    return font;
}

// The small captions were fitted to their rectangles in MS Sans Serif; the usual stand-ins run
// a few per cent wider, enough to push the last word of the dialer caption onto a hidden line.
QFont captionFont()
{
    QFont font = sansFont(8.25);
    if (font.family() != QLatin1String("MS Sans Serif"))
        font.setLetterSpacing(QFont::PercentageSpacing, 97);
    return font;
}

void fillBackground(QWidget *widget, const QColor &colour)
{
    FixedColours::fix(widget, colour);
}

void fillThemeBackground(QWidget *widget)
{
    FixedColours::fix(widget, std::nullopt);
}

QWidget *addBackdrop(QWidget *form, const QColor &colour)
{
    auto *backdrop = new QWidget(form);
    backdrop->setObjectName(QStringLiteral("backdrop"));
    fillBackground(backdrop, colour);
    // The layout holds the backdrop alone; the controls keep their rectangles.
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(backdrop);
    backdrop->lower();
    return backdrop;
}

void nameWindow(QMainWindow *window, const char *name, const QString &title, const QIcon &icon)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QLatin1String(name));
    window->setWindowTitle(title);
    window->setWindowIcon(icon);
}

QWidget *addClientArea(QMainWindow *window, int width, int height)
{
    auto *area = new QWidget(window);
    area->setObjectName(QStringLiteral("central"));
    area->setMinimumSize(pixels(width), pixels(height));
    return area;
}

void placeClientArea(QMainWindow *window, int left, int top)
{
    const QSize size = window->sizeHint();
    const int menuHeight = window->menuBar()->sizeHint().height();
    window->setGeometry(QRect(QPoint(pixels(left), pixels(top) - menuHeight), size));
}

void applyLook(QLabel *label, Look look)
{
    switch (look) {
    case Look::Heading:
        label->setFont(sansFont(13.5, true, true));
        fillBackground(label, teal);
        break;
    case Look::Caption:
        label->setFont(captionFont());
        fillBackground(label, teal);
        break;
    case Look::Boxed:
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
        // The ordinary label colour, not the teal the label would take from the form.
        fillThemeBackground(label);
        break;
    case Look::Display:
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
        fillBackground(label, white);
        break;
    case Look::Plain:
        break;
    }
}

QPushButton *addButton(QWidget *parent, const char *name, const QString &caption, const QRect &rect)
{
    auto *button = placeFocusable(new QPushButton(caption, parent), name, rect);
    button->setFont(sansFont(8.25));
    // No button answers Enter or Esc for the window.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLineEdit *addField(QWidget *parent, const char *name, const char *text, const QRect &rect,
                    const char *accessibleName)
{
    // A new field lays out its (empty) text at once in the application's font, before it takes
    // the form's: made while the form's font stands in for it, the field never loads a face
    // that no control shows. QGuiApplication's setter leaves alone the fonts the desktop gives
    // to classes of widgets, and tells no widget. The text goes in afterwards, for the same
    // reason: the caller sets the field's own font once it is made.
    const QFont applicationFont = QGuiApplication::font();
    QGuiApplication::setFont(parent->font());
    auto *field = new QLineEdit(parent);
    QGuiApplication::setFont(applicationFont);
    field->setText(QString::fromLatin1(text));
    return place(field, name, rect, accessibleName);
}

QCheckBox *addCheck(QWidget *parent, const char *name, const char *caption, const QRect &rect)
{
    return placeFocusable(new QCheckBox(QString::fromLatin1(caption), parent), name, rect);
}

QComboBox *addCombo(QWidget *parent, const char *name, const QRect &rect,
                    const char *accessibleName)
{
    return placeFocusable(new QComboBox(parent), name, rect, accessibleName);
}

ListControl *addList(QWidget *parent, const char *name, const QRect &rect,
                     const char *accessibleName)
{
    return placeFocusable(new ListControl(parent), name, rect, accessibleName);
}

LineControl *addLine(QWidget *parent, const char *name, int x1, int y1, int x2, int y2)
{
    auto *line = new LineControl(parent);
    line->setObjectName(QLatin1String(name));
    const int left = pixels(qMin(x1, x2));
    const int top = pixels(qMin(y1, y2));
    if (y1 == y2)
        line->setGeometry(left, top, pixels(qAbs(x2 - x1)), 1);
    else
        line->setGeometry(left, top, 1, pixels(qAbs(y2 - y1)));
    return line;
}

QMenu *addMenu(QMenuBar *bar, const char *name, const char *caption)
{
    QMenu *menu = bar->addMenu(QString::fromLatin1(caption));
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QAction *addItem(QMenu *menu, const char *name, const char *caption)
{
    QAction *action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QLatin1String(name));
    return action;
}

QAction *addBarCommand(QMenuBar *bar, const char *name, const char *caption)
{
    QAction *action = bar->addAction(QString::fromLatin1(caption));
    action->setObjectName(QLatin1String(name));
    return action;
}

void setTabOrder(const QList<QWidget *> &order)
{
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace FormKit

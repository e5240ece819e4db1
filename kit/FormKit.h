/*
 * The form kit: what every window of the program is laid out with. Controls
 * sit at fixed rectangles given in twips, with the fonts and looks the forms
 * were drawn in. A window's setupUi() (using namespace FormKit) is one
 * declarative line per control:
 *
 *     Command10 = addButton(central, "Command10", "&Start", twips(120, 2520, 975, 375));
 *
 * MainForm, the phone list window and the clock dialogs all build on it.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

QT_BEGIN_NAMESPACE
class QAction;
class QCheckBox;
class QComboBox;
class QIcon;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;
QT_END_NAMESPACE

class LineControl;
class ListControl;

namespace FormKit {

// Twips of the layout to device-independent pixels (15 twips a pixel at 96 dpi).
inline constexpr int twipsPerPixel = 15;

int pixels(int twips);
QRect twips(int left, int top, int width, int height);

inline const QColor teal{0, 128, 128};
inline const QColor white{255, 255, 255};
inline const QColor lightBlue{192, 192, 255};

// The forms were drawn in MS Sans Serif; where it is missing, the closest installed face.
QString sansFamily();
QFont sansFont(qreal points, bool bold = false, bool underline = false);
// The small captions, fitted to their rectangles.
QFont captionFont();

// Fills the widget with a colour of the form's own, and fixes the colour of the text on
// it with it, so the pair reads in a dark theme as well: the theme's text colour in a light
// theme, as the forms were drawn, and in a dark one black or white, whichever contrasts more.
// The colours are fixed afresh when the desktop's theme changes while the program runs.
void fillBackground(QWidget *widget, const QColor &colour);
// Fills the widget with the theme's own colours and gives it the theme's text colour, also
// where it sits on a form colour whose text colour it would otherwise take.
void fillThemeBackground(QWidget *widget);
// For a window made afresh at every opening: a child that fills the form with its colour,
// under every control, while the controls keep the theme's palette. The style keeps what it
// draws of buttons and scroll bars under a key of the palette it drew them with, and every
// new window would bring palettes of its own, so every opening would leave drawings behind
// in that cache. Labels on it take the colour themselves (fillBackground).
QWidget *addBackdrop(QWidget *form, const QColor &colour);

// A main window's name (unless it has one already), its title and its icon.
void nameWindow(QMainWindow *window, const char *name, const QString &title, const QIcon &icon);
// The window's client area, of the form's size in twips: the parent of every control.
QWidget *addClientArea(QMainWindow *window, int width, int height);
// Opens the window with its client area, below the menu bar, at that place on the screen.
void placeClientArea(QMainWindow *window, int left, int top);

enum class Look {
    Heading, // 13.5 pt bold underlined on teal
    Caption, // the small caption font on teal
    Boxed,   // framed, on the ordinary window colour
    Display, // framed, on white
    Plain,   // the window's own font and background
};

void applyLook(QLabel *label, Look look);

// Captions of labels and buttons are texts, so that a room's own constant can stand where
// the room later compares the control against it.
template <typename Label = QLabel>
Label *addLabel(QWidget *parent, const char *name, const QString &caption, const QRect &rect,
                Look look)
{
    auto *label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(rect);
    // Captions are shown as written: blanks count, and '&' or '<' are plain characters.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setText(caption);
    applyLook(label, look);
    return label;
}

// Accessible names: a label, a button or a check box is named by what it shows
// at the moment it is asked, so a caption that changes ("&Pause", "Res&ume")
// is read as it stands, without its '&'. Text boxes and lists show the user's
// data instead and are named by the text of the accessibleName argument.

// A button that takes the focus but answers neither Enter nor Esc for its window.
QPushButton *addButton(QWidget *parent, const char *name, const QString &caption,
                       const QRect &rect);
QLineEdit *addField(QWidget *parent, const char *name, const char *text, const QRect &rect,
                    const char *accessibleName = nullptr);
QCheckBox *addCheck(QWidget *parent, const char *name, const char *caption, const QRect &rect);
// A drop-down list to choose one line from, not editable.
QComboBox *addCombo(QWidget *parent, const char *name, const QRect &rect,
                    const char *accessibleName = nullptr);
// An unsorted single-selection list.
ListControl *addList(QWidget *parent, const char *name, const QRect &rect,
                     const char *accessibleName = nullptr);
// A one-pixel line between two points given in twips; only horizontal and vertical lines.
LineControl *addLine(QWidget *parent, const char *name, int x1, int y1, int x2, int y2);

QMenu *addMenu(QMenuBar *bar, const char *name, const char *caption);
QAction *addItem(QMenu *menu, const char *name, const char *caption);
// A menu-bar entry that is itself a command and opens no menu.
QAction *addBarCommand(QMenuBar *bar, const char *name, const char *caption);

// Chains the tab order through the widgets in the order given.
void setTabOrder(const QList<QWidget *> &order);

} // namespace FormKit

/*
 * The colours the forms fix on a widget: its background and the text on it,
 * as one pair. With a colour of the form's own the text is the theme's text
 * colour in a light theme, as the forms were drawn, and in a dark theme black
 * or white, whichever reads better on that colour. Without one the pair is
 * the theme's window colour and text colour, kept also where the widget sits
 * on a form colour. The pair is fixed afresh whenever the application's
 * palette changes, so a desktop switching theme while the program runs is
 * followed. The form kit's fillBackground() uses it.
 */
#pragma once

#include <QColor>
#include <QObject>

#include <optional>

QT_BEGIN_NAMESPACE
class QPalette;
class QWidget;
QT_END_NAMESPACE

class FixedColours : public QObject
{
    Q_OBJECT

public:
    // Fixes the pair on the widget, replacing what an earlier call fixed there.
    static void fix(QWidget *widget, std::optional<QColor> background);
    // Whether the palette draws light text on dark windows.
    static bool isDarkTheme(const QPalette &palette);

    ~FixedColours() override;

private:
    class ThemeWatcher;

    FixedColours(QWidget *widget, std::optional<QColor> background);
    void apply();

    QWidget *const m_widget;
    const std::optional<QColor> m_background;
};

#include "kit/FixedColours.h"

#include "kit/ColourContrast.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QWidget>

// The one watcher of the application's palette: it fixes every pair afresh when the
// palette changes, which the application object alone is told each time.
class FixedColours::ThemeWatcher : public QObject
{
public:
    static ThemeWatcher *instance()
    {
        static QPointer<ThemeWatcher> watcher;
        if (!watcher && qApp) {
            watcher = new ThemeWatcher(qApp);
            qApp->installEventFilter(watcher);
        }
        return watcher;
    }

    QList<FixedColours *> fixed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
            for (FixedColours *colours : std::as_const(fixed))
                colours->apply();
        }
        return false;
    }

private:
    using QObject::QObject;
};

void FixedColours::fix(QWidget *widget, std::optional<QColor> background)
{
    delete widget->findChild<FixedColours *>(QString(), Qt::FindDirectChildrenOnly);
    new FixedColours(widget, std::move(background));
}

bool FixedColours::isDarkTheme(const QPalette &palette)
{
    return ColourContrast::isLighter(palette.color(QPalette::WindowText),
                                     palette.color(QPalette::Window));
}

FixedColours::FixedColours(QWidget *widget, std::optional<QColor> background)
    : QObject(widget)
    , m_widget(widget)
    , m_background(std::move(background))
{
    apply();
    if (ThemeWatcher *watcher = ThemeWatcher::instance())
        watcher->fixed.append(this);
}

FixedColours::~FixedColours()
{
    if (ThemeWatcher *watcher = ThemeWatcher::instance())
        watcher->fixed.removeOne(this);
}

void FixedColours::apply()
{
    const QPalette theme = QGuiApplication::palette();
    QColor background = theme.color(QPalette::Window);
    QColor text = theme.color(QPalette::WindowText);
    if (m_background) {
        background = *m_background;
        if (isDarkTheme(theme))
            text = ColourContrast::blackOrWhiteOn(background);
    }
    // Only these two roles are the widget's own; the rest still come from the theme.
    QPalette palette;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, background);
        // Disabled text keeps the theme's own dimmed colour where the pair is the theme's.
        if (group != QPalette::Disabled || m_background)
            palette.setColor(group, QPalette::WindowText, text);
    }
    m_widget->setPalette(palette);
    m_widget->setAutoFillBackground(true);
}

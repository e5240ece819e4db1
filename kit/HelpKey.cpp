#include "kit/HelpKey.h"

#include "services/HelpViewer.h"

#include <QCoreApplication>
#include <QKeyEvent>

HelpKey::HelpKey(HelpViewer &viewer, const QString &fileName)
    : m_viewer(viewer)
    , m_fileName(fileName)
{
    QCoreApplication::instance()->installEventFilter(this);
}

HelpKey::~HelpKey()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool HelpKey::eventFilter(QObject *watched, QEvent *event)
{
    // A key press passes the filter first for the window and then for the focus
    // widget; taking it at the first sight opens the viewer once per press.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            if (!key->isAutoRepeat())
                m_viewer.showHelpFile(m_fileName);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

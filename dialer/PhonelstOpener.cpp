#include "dialer/PhonelstOpener.h"

#include <QDir>

PhonelstOpener::PhonelstOpener(DialogService &dialogs, const PhonelstControls &controls,
                               ModemDialer &dialer, HelpMessages &help)
    : m_dialogs(dialogs)
    , m_controls(controls)
    , m_dialer(dialer)
    , m_help(help)
{}

PhonelstOpener::~PhonelstOpener()
{
    delete m_window.data();
}

void PhonelstOpener::show()
{
    // A window closed a moment ago may still wait for its deletion: it counts as gone.
    if (m_window && m_window->isHidden())
        m_window.clear();
    if (!m_window)
        m_window = new Phonelst(m_dialogs, m_controls, m_dialer, m_help, QDir::currentPath());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

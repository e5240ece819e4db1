#include "dialer/PhonelstOpener.h"

PhonelstOpener::PhonelstOpener(DialogService &dialogs, FileSystem &files,
                               const PhonelstControls &controls, ModemDialer &dialer,
                               HelpMessages &help, const QString &folder)
    : m_dialogs(dialogs)
    , m_files(files)
    , m_controls(controls)
    , m_dialer(dialer)
    , m_help(help)
    , m_folder(folder)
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
        m_window = new Phonelst(m_dialogs, m_files, m_controls, m_dialer, m_help, m_folder);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

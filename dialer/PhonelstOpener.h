/*
 * The main window's hold on its phone list window: at most one Phonelst
 * exists. Opening it creates the window (which loads its lists) on the
 * phone list of the folder it is given, or brings the open one to the front.
 * Closing the window destroys it; the program's end takes an open one along.
 */
#pragma once

#include "dialer/Phonelst.h"

#include <QPointer>

class DialogService;
class HelpMessages;

class PhonelstOpener
{
public:
    PhonelstOpener(DialogService &dialogs, FileSystem &files, const PhonelstControls &controls,
                   ModemDialer &dialer, HelpMessages &help, const QString &folder);
    ~PhonelstOpener();
    PhonelstOpener(const PhonelstOpener &) = delete;
    PhonelstOpener &operator=(const PhonelstOpener &) = delete;

    // Shows the window modeless.
    void show();
    // The open window, or null.
    Phonelst *window() const { return m_window; }

private:
    DialogService &m_dialogs;
    FileSystem &m_files;
    PhonelstControls m_controls;
    ModemDialer &m_dialer;
    HelpMessages &m_help;
    const QString m_folder;
    QPointer<Phonelst> m_window;
};

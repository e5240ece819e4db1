/*
 * The About and help messages: three fixed texts, each shown in an
 * information box with its own title. The main window's Help menu runs
 * abouth_Click and BHelp_Click; the phone list window's Help entry runs
 * helpmnu_Click. The help file that F1 opens is named here too.
 */
#pragma once

#include <QString>

class DialogService;

class HelpMessages
{
public:
    explicit HelpMessages(DialogService &dialogs);

    // The help file every window opens with F1, without a directory.
    static QString helpFileName() { return QStringLiteral("Zantorin.hlp"); }

    void abouth_Click();
    void BHelp_Click();
    void helpmnu_Click();

private:
    DialogService &m_dialogs;
};

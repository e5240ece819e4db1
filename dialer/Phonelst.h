/*
 * The phone list window: names and numbers side by side, kept in the phone
 * list file (PhoneFile) of the folder it is given. Ok and Dial put the chosen
 * number into the main window's Text5; Dial then has the main window's
 * ModemDialer dial it, from the event loop once this window has been
 * destroyed. PhonelstOpener creates it, at most one at a time; closing it
 * destroys it.
 *
 * It loads the lists when created, again whenever it becomes active from
 * another window of this program or is shown, and after every change; the
 * file is read once for each of these, the creation and the first show
 * together counting as one. Coming back from another application, or from
 * one of its own message and input boxes, is no such activation and keeps the
 * selection (ActivationTracker tells the two apart, as it does for the main
 * window). It also follows the file: when another program writes, replaces or
 * removes it, the lists are loaded again and the selection stays on the same
 * record. A Change or Delete chosen from a list that the file no longer
 * matches writes nothing, says so and reloads.
 */
#pragma once

#include "dialer/PhoneFile.h"
#include "dialer/PhonelstForm.h"
#include "kit/ActivationTracker.h"

#include <QMainWindow>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

class DialogService;
class HelpMessages;
class ModemDialer;

// The main window's controls that the phone list writes.
struct PhonelstControls
{
    QLineEdit *Text5;
};

class Phonelst : public QMainWindow
{
    Q_OBJECT

public:
    Phonelst(DialogService &dialogs, FileSystem &files, const PhonelstControls &controls,
             ModemDialer &dialer, HelpMessages &help, const QString &directory,
             QWidget *parent = nullptr);

    PhonelstForm &form() { return m_form; }
    PhoneFile &file() { return m_file; }

    void Form_Initialize();
    void Form_Activate();
    void List1_Click();
    void List2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void ad_Click();
    void de_Click();
    void chnge_Click();
    void Command1_Click();
    void DialButton_Click();
    void Command2_Click();
    void exitmnu_Click();
    void helpmnu_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectHandlers();
    void load(PhoneFile::Missing missing = PhoneFile::Missing::Create);
    void reloadAsStale();
    void fileChanged();
    void followFile();
    void reportLoadProblem(const QString &problem);
    QString askNumber(const QString &title, const QString &defaultText,
                      const QString &cancelledText);
    int message(const QString &text, const QString &title = {});

    DialogService &m_dialogs;
    QPointer<QLineEdit> m_Text5;
    ModemDialer &m_dialer;
    HelpMessages &m_help;
    PhonelstForm m_form;
    PhoneFile m_file;
    ActivationTracker m_activation;
    // Set by the load at creation until the event loop turns: the show that follows it
    // reads nothing again.
    bool m_justLoaded = false;
    QString m_reportedProblem;

    // Held by a handler that may wait in a box: the file is followed once it is done.
    class Busy
    {
    public:
        explicit Busy(Phonelst &window);
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        Phonelst &m_window;
    };
    int m_busy = 0;
    bool m_changedWhileBusy = false;
};

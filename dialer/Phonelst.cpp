#include "dialer/Phonelst.h"

#include "dialer/DialRules.h"
#include "dialer/ModemDialer.h"
#include "help/HelpMessages.h"
#include "kit/ListControl.h"
#include "services/DialNumber.h"
#include "services/DialogService.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <cstdlib>
#include <utility>

namespace {

const QString noNameText = QStringLiteral("No Name, Add Name and Number Cancelled");
const QString noNumberOnAddText = QStringLiteral("No Number, Add Name and Number Cancelled");
const QString noNumberOnChangeText = QStringLiteral("No Number, Change Name and Number Cancelled");
const QString enterNameText = QStringLiteral("Enter New Name");
const QString enterNumberText = QStringLiteral("Enter New Number");
const QString changeTitle = QStringLiteral("New Number");
const QString staleText = QStringLiteral(
    "The phone list was changed by another program. It has been reloaded; choose again.");

} // namespace

Phonelst::Phonelst(DialogService &dialogs, FileSystem &files, const PhonelstControls &controls,
                   ModemDialer &dialer, HelpMessages &help, const QString &directory,
                   QWidget *parent)
    : QMainWindow(parent)
    , m_dialogs(dialogs)
    , m_Text5(controls.Text5)
    , m_dialer(dialer)
    , m_help(help)
    , m_file(directory, files)
    , m_activation(this, ActivationTracker::ModalWindows::BelongToThisWindow)
{
    m_form.setupUi(this);
    // Closing unloads the window; an open list never keeps the program running.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    connectHandlers();
    connect(&m_activation, &ActivationTracker::activated, this, [this] { Form_Activate(); });
    Form_Initialize();
    m_file.followChanges([this] { fileChanged(); });
}

void Phonelst::connectHandlers()
{
    PhonelstForm &f = m_form;
    connect(f.List1, &ListControl::itemSelectionChanged, this, [this] { List1_Click(); });
    connect(f.List2, &ListControl::itemSelectionChanged, this, [this] { List2_Click(); });
    connect(f.Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(f.Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(f.Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(f.DialButton, &QPushButton::clicked, this, [this] { DialButton_Click(); });
    connect(f.Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(f.Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(f.exitmnu, &QAction::triggered, this, [this] { exitmnu_Click(); });
    connect(f.ad, &QAction::triggered, this, [this] { ad_Click(); });
    connect(f.de, &QAction::triggered, this, [this] { de_Click(); });
    connect(f.chnge, &QAction::triggered, this, [this] { chnge_Click(); });
    connect(f.helpmnu, &QAction::triggered, this, [this] { helpmnu_Click(); });
}

void Phonelst::Form_Initialize()
{
    load();
    // The window is shown right after it is created; that activation finds the lists just
    // loaded, and the file is read once.
    m_justLoaded = true;
    QMetaObject::invokeMethod(
        this, [this] { m_justLoaded = false; }, Qt::QueuedConnection);
}

void Phonelst::Form_Activate()
{
    load();
}

void Phonelst::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Un-minimizing is a spontaneous show; whether it activates is the focus's business.
    if (!event->spontaneous()) {
        m_activation.shown();
        if (!std::exchange(m_justLoaded, false))
            Form_Activate();
    }
}

void Phonelst::closeEvent(QCloseEvent *event)
{
    // The window goes at the next turn of the event loop; a new one may open before that,
    // and only one handle to the list may be open.
    m_file.close();
    QMainWindow::closeEvent(event);
}

void Phonelst::List1_Click()
{
    // Setting a list to the line it already shows changes nothing and raises no click.
    m_form.List2->selectLine(m_form.List1->selectedLine());
}

void Phonelst::List2_Click()
{
    m_form.List1->selectLine(m_form.List2->selectedLine());
}

void Phonelst::Command4_Click()
{
    ad_Click();
}

void Phonelst::Command5_Click()
{
    de_Click();
}

void Phonelst::Command6_Click()
{
    chnge_Click();
}

void Phonelst::ad_Click()
{
    const Busy busy(*this);
    if (m_file.isFull()) {
        message(QStringLiteral("The phone list is full: it holds at most %1 names and numbers.")
                    .arg(PhoneRecord::maxRecords));
        return;
    }
    const QString name = m_dialogs.inputBox(enterNameText);
    if (name.isEmpty()) {
        message(noNameText);
        return;
    }
    const QString number = askNumber(QString(), QString(), noNumberOnAddText);
    if (number.isEmpty())
        return;
    if (!m_file.append(name, number)) {
        message(QStringLiteral("The name and number could not be saved in %1: %2. "
                               "The list is as it was.")
                    .arg(m_file.path(), m_file.errorString()));
    }
    load();
}

void Phonelst::chnge_Click()
{
    const Busy busy(*this);
    if (m_form.List1->selectedText().isEmpty()) {
        message(QStringLiteral("No record selected"), QStringLiteral("No record!"));
        return;
    }
    const int n = m_form.List1->selectedLine() + 1;
    if (!m_file.isAsLoaded(n)) {
        reloadAsStale();
        return;
    }
    const PhoneRecord::Record old = m_file.read(n);
    const QString name = m_dialogs.inputBox(enterNameText, changeTitle, old.name);
    if (name.isEmpty()) {
        message(noNameText);
        return;
    }
    const QString number = askNumber(changeTitle, old.number, noNumberOnChangeText);
    if (number.isEmpty())
        return;
    if (!m_file.rewrite(n, name, number)) {
        if (m_file.wasStale()) {
            reloadAsStale();
            return;
        }
        message(QStringLiteral("The change could not be saved in %1: %2. The list is as it was.")
                    .arg(m_file.path(), m_file.errorString()));
    }
    load();
}

// Asks until the number holds only allowed characters; empty when the user gave none.
QString Phonelst::askNumber(const QString &title, const QString &defaultText,
                            const QString &cancelledText)
{
    for (;;) {
        const QString number = m_dialogs.inputBox(enterNumberText, title, defaultText);
        if (number.isEmpty()) {
            message(cancelledText);
            return {};
        }
        if (isDialableNumber(number))
            return number;
        message(DialNumber::notValidText);
    }
}

void Phonelst::de_Click()
{
    const Busy busy(*this);
    if (m_form.List1->selectedText().isEmpty()) {
        message(QStringLiteral("No record selected"), QStringLiteral("No record!"));
        return;
    }
    const int k = m_form.List1->selectedLine() + 1;
    const bool deleted = m_file.remove(
        k, [this] { message(QStringLiteral("No records yet"), QStringLiteral("No records!")); });
    if (!deleted && m_file.wasStale()) {
        reloadAsStale();
        return;
    }
    if (!deleted) {
        message(QStringLiteral("No Phone Number Selected!"), QStringLiteral("No Number Selected"));
        return;
    }
    load();
}

void Phonelst::Command1_Click()
{
    const QString number = PhoneRecord::trimBlanks(m_form.List2->selectedText());
    if (number.isEmpty()) {
        message(QStringLiteral("No selected phone number, try again or push Cancel to exit!"));
        return;
    }
    if (!m_Text5) {
        message(QStringLiteral("No Phone Numbers!"), QStringLiteral("No Numbers"));
        return;
    }
    m_Text5->setText(number);
    close();
}

void Phonelst::DialButton_Click()
{
    const QString number = PhoneRecord::trimBlanks(m_form.List2->selectedText());
    if (number.isEmpty()) {
        message(QStringLiteral("No phone number, try again!"));
        return;
    }
    if (!m_Text5)
        return;
    m_Text5->setText(number);
    // The dial starts from the main window once this window is gone. Run from here, its
    // wait and its pick-up message would run inside this click, while the window and the
    // button that was clicked are taken down under them.
    ModemDialer &dialer = m_dialer;
    connect(
        this, &QObject::destroyed, m_Text5, [&dialer] { dialer.DialB(); }, Qt::QueuedConnection);
    close();
}

void Phonelst::Command2_Click()
{
    close();
}

void Phonelst::exitmnu_Click()
{
    close();
}

// The phone list help text comes with the help room.
void Phonelst::helpmnu_Click()
{
    m_help.helpmnu_Click();
}

void Phonelst::load(PhoneFile::Missing missing)
{
    const PhoneFile::Listing listing = m_file.load(missing);
    m_form.List1->setLines(listing.names);
    m_form.List2->setLines(listing.numbers);

    QString problem;
    if (!listing.error.isEmpty()) {
        problem = QStringLiteral("The phone list %1 can be neither opened nor created: %2. "
                                 "The list stays empty, and nothing has been changed.")
                      .arg(m_file.path(), listing.error);
    } else if (listing.recordsInFile > PhoneRecord::maxRecords) {
        problem = QStringLiteral("The phone list %1 holds %2 records; the first %3 are shown. "
                                 "The others are kept.")
                      .arg(m_file.path(), QString::number(listing.recordsInFile),
                           QString::number(PhoneRecord::maxRecords));
    }
    reportLoadProblem(problem);
}

// The view the user chose from is out of date: nothing was written.
void Phonelst::reloadAsStale()
{
    load();
    message(staleText);
}

// The file changed under the open window. While a handler waits in a box, the list it chose
// from stays on the screen; the change is taken in when the handler is done.
void Phonelst::fileChanged()
{
    // Closed, and about to go: the next window loads for itself.
    if (isHidden())
        return;
    if (m_busy > 0) {
        m_changedWhileBusy = true;
        return;
    }
    followFile();
}

// Reloads without creating a file someone removed, keeping the selection on the same record
// where the file still holds it: the same name and number, nearest to the line it was on.
void Phonelst::followFile()
{
    const int line = m_form.List1->selectedLine();
    const QString name = m_form.List1->selectedText();
    const QString number = m_form.List2->selectedText();
    load(PhoneFile::Missing::Leave);
    if (line < 0)
        return;
    const QStringList &names = m_form.List1->lines();
    const QStringList &numbers = m_form.List2->lines();
    int found = -1;
    for (int i = 0; i < int(names.size()); ++i) {
        if (names.at(i) == name && numbers.value(i) == number &&
            (found < 0 || std::abs(i - line) < std::abs(found - line)))
            found = i;
    }
    m_form.List1->selectLine(found);
}

Phonelst::Busy::Busy(Phonelst &window)
    : m_window(window)
{
    ++m_window.m_busy;
}

Phonelst::Busy::~Busy()
{
    if (--m_window.m_busy > 0 || !std::exchange(m_window.m_changedWhileBusy, false))
        return;
    if (m_window.m_file.changedSinceLoad())
        m_window.followFile();
}

// A problem is told once, not at every reload, and after the handler at work has finished.
void Phonelst::reportLoadProblem(const QString &problem)
{
    if (problem == m_reportedProblem)
        return;
    m_reportedProblem = problem;
    if (problem.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this, [this, problem] { message(problem); }, Qt::QueuedConnection);
}

int Phonelst::message(const QString &text, const QString &title)
{
    return m_dialogs.messageBox(text, MbOk, title);
}

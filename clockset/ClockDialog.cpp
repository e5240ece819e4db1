/*
 * Runs one ask, send and wait cycle around a clock change. Command1_Click() reads the entry, asks,
 * and keeps the request it gets from the form's set in m_request, which marks the dialog as
 * waiting for as long as it is held. The answer is there at once or comes by the request's
 * finished signal, and both ways lead to answered(), which lets go of the request before it closes
 * the window or reports the refusal. stopWaiting() takes back the busy cursor and the disabled OK,
 * whether the wait ends by an answer, by closing or by destruction.
 */
#include "clockset/ClockDialog.h"

#include "kit/AppIcon.h"
#include "kit/FormKit.h"
#include "services/DialogService.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace FormKit;

ClockDialog::ClockDialog(DialogService &dialogs, Form form, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_dialogs(dialogs)
    , m_form(std::move(form))
{
    setObjectName(QLatin1String(m_form.name));
    setWindowTitle(QString::fromLatin1(m_form.caption));
    setWindowIcon(warningIcon());
    setFont(sansFont(9.75));
    setGeometry(m_form.clientArea);
    setupUi();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Timer1->setInterval(m_form.refreshMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // Fills the label and the entry before the timer starts. Left to the first tick, the date
    // window would show no date for its first 60000 ms.
    Form_Load();
    Timer1->start();
}

ClockDialog::~ClockDialog()
{
    // The override cursor belongs to the whole application, so a dialog destroyed while it waits
    // must give it back. After done() has run, both calls find nothing left to do.
    m_request.reset();
    stopWaiting();
}

void ClockDialog::setupUi()
{
    const QByteArray what = m_form.what;
    m_present = addLabel(this, m_form.presentLabel, QByteArray(" " + what + " :").constData(),
                         twips(0, 120, 2655, 375), Look::Boxed);
    m_present->setFont(sansFont(12));
    Label1 = addLabel(this, "Label1", QByteArray(" New " + what + ":").constData(),
                      twips(0, 600, 1215, 375), Look::Plain);
    Label1->setFont(sansFont(12));
    // Named by its prompt for screen readers: "New Time", "New Date".
    const QByteArray prompt = "New " + what;
    Text1 = addField(this, "Text1", "Text1", twips(1200, 600, 1455, 375), prompt.constData());
    Command1 = addButton(this, "Command1", "&OK", twips(2760, 120, 855, 375));
    Command1->setFont(sansFont(9.75));
    Command2 = addButton(this, "Command2", "&Cancel", twips(2760, 600, 855, 375));
    Command2->setFont(sansFont(9.75));
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");

    FormKit::setTabOrder({Text1, Command1, Command2});
    Text1->setFocus();
}

void ClockDialog::Form_Load()
{
    Timer1_Timer();
    Text1->setText(m_form.present());
}

void ClockDialog::Timer1_Timer()
{
    m_present->setText(QLatin1String(m_form.what) + QStringLiteral(" : ") + m_form.present());
}

void ClockDialog::Command1_Click()
{
    // OK is disabled during the wait, but this method can also be called directly. A second run
    // would replace the request that is out and push a second busy cursor, of which stopWaiting()
    // takes back only one.
    if (isWaiting())
        return;
    const QString lineBreak = QString(QChar(10)) + QChar(13);
    const QString what = QString::fromLatin1(m_form.what).toLower();

    const std::optional<QDateTime> value = m_form.read(Text1->text());
    if (!value) {
        fail();
        return;
    }
    const QString question =
        QStringLiteral("Are you sure you want to change the %1?").arg(what) + lineBreak +
        lineBreak +
        QStringLiteral("Doing so will change the %1 setting of your computer!").arg(what);
    if (m_dialogs.messageBox(question, MbOkCancel, QStringLiteral("Are you sure?")) != IdOk) {
        close();
        return;
    }

    // The form's set must return a request, never null: it is used at once. It may already hold
    // its answer, so that is looked at before connecting to a signal that might have gone by.
    m_request = m_form.set(*value);
    if (m_request->isAnswered()) {
        answered();
        return;
    }
    connect(m_request.get(), &ClockRequest::finished, this, &ClockDialog::answered);
    Command1->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    m_busyCursor = true;
}

void ClockDialog::Command2_Click()
{
    close();
}

void ClockDialog::fail()
{
    const QString what = QString::fromLatin1(m_form.what).toLower();
    m_dialogs.messageBox(QStringLiteral("Invalid %1 setting, try again!").arg(what), MbOk);
}

void ClockDialog::answered()
{
    // Let go of later: this may run inside the request's own signal.
    ClockRequest *request = m_request.release();
    // Deletion waits for the event loop, so accepted() can still be read below. It is read before
    // fail() opens its message box, which runs an event loop of its own.
    request->deleteLater();
    stopWaiting();
    if (request->accepted())
        close();
    else
        fail();
}

void ClockDialog::stopWaiting()
{
    // Clearing the flag as it is read makes a second call harmless: restoring twice would pop a
    // cursor that someone else had set. A request answered at once never set the flag, so it
    // leaves here.
    if (!std::exchange(m_busyCursor, false))
        return;
    QGuiApplication::restoreOverrideCursor();
    Command1->setEnabled(true);
}

// close() and the close box both arrive here through QDialog's reject(). When answered() closes
// the window, m_request is already empty, so the request is not destroyed inside its own signal.
void ClockDialog::done(int result)
{
    // Closed while the clock has not answered: no later answer reaches the window.
    m_request.reset();
    stopWaiting();
    QDialog::done(result);
}

void ClockDialog::keyPressEvent(QKeyEvent *event)
{
    // A stock dialog rejects on Esc and presses its default button on Enter; these press nothing.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

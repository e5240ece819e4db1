/*
 * Fills the window's controls from the settings, runs the modem check and collects what OK has to
 * write. load() comes first: it keeps the stored texts that OKButton_Click() later compares with
 * the controls, so that unchanged keys stay out of the save. A check is spread over timer ticks:
 * CheckButton_Click() opens the port and sends the command, pollAnswer() gathers the reply, and
 * endCheck() gives the port back. While m_port is set a check is running. m_prefixEdited decides
 * whether a change of region may replace the text of the prefix field.
 */
#include "dialer/DialingSetup.h"

#include "dialer/TelUri.h"
#include "kit/ListControl.h"
#include "services/DialogService.h"
#include "services/NumberPlan.h"
#include "services/SerialDevices.h"
#include "services/SettingsNames.h"
#include "services/SettingsStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace DialingKeys;
using SettingsNames::application;

namespace {

constexpr int pollMs = 50;

// The modem's lines without the echo of the command and the blank lines between.
QString answerText(const QByteArray &answer)
{
    // For example, "AT\r\r\nOK\r\n" splits into "AT\r\r", "OK\r" and an empty piece; trimming
    // takes off the carriage returns, the echo and the empty piece are dropped, and "OK" is left.
    QStringList lines;
    for (const QByteArray &line : answer.split('\n')) {
        const QString text = QString::fromLatin1(line).trimmed();
        if (!text.isEmpty() && text.compare(QLatin1String("AT"), Qt::CaseInsensitive) != 0)
            lines.append(text);
    }
    return lines.join(u' ');
}

bool hasFinalResult(const QByteArray &answer)
{
    // This looks at everything gathered so far, so an "OK" split between two reads is found once
    // its second half is in.
    const QString text = answerText(answer);
    return text.contains(QLatin1String("OK")) || text.contains(QLatin1String("ERROR"));
}

} // namespace

DialingSetup::DialingSetup(const DialingServices &services, const DialingControls &controls,
                           const QLocale &locale, int checkLimitMs)
    : m_services(services)
    , m_controls(controls)
    , m_locale(locale)
    , m_checkLimitMs(checkLimitMs)
{
    m_poll.setInterval(pollMs);
    // The timer is a member, so the connection ends with the object that the lambda points to.
    QObject::connect(&m_poll, &QTimer::timeout, [this] { pollAnswer(); });
}

// A check still waiting closes its port with the window.
DialingSetup::~DialingSetup() = default;

void DialingSetup::load()
{
    const QList<SerialDevice> ports = m_services.devices.available();
    QStringList lines;
    // Paths and lines are filled in the same loop, so a line number in the list is also the index
    // of its path; PortList_Click() relies on that.
    m_portPaths.clear();
    for (const SerialDevice &port : ports) {
        m_portPaths.append(port.path);
        lines.append(port.description.isEmpty()
                         ? port.path
                         : port.path + QStringLiteral("  ") + port.description);
    }
    m_controls.PortList->setLines(lines);

    const QStringList saved =
        m_services.settings.readMany(application, {portKey, regionKey, prefixKey});
    m_savedDevice = saved.value(0);
    m_savedRegion = saved.value(1);
    m_savedPrefix = saved.value(2);
    m_controls.DeviceField->setText(m_savedDevice);
    // indexOf() gives -1 when the saved device is not among the ports found; the device field
    // shows it all the same.
    m_controls.PortList->selectLine(int(m_portPaths.indexOf(m_savedDevice)));

    // Countries by name, each with its code; with no region a number is dialed as written,
    // but for the prefix that stands for its "+" (the note beside says which).
    QList<QPair<QString, QString>> regions;
    for (const QString &code : m_services.plan.regions()) {
        const QLocale::Territory territory = QLocale::codeToTerritory(code);
        // A code that Qt does not know stands in as its own name.
        const QString name =
            territory == QLocale::AnyTerritory ? code : QLocale::territoryToString(territory);
        regions.append({name, code});
    }
    // Pairs sort by name first and code second. "No region" is added after the sort, so it stays
    // at the top.
    std::sort(regions.begin(), regions.end());
    QComboBox *list = m_controls.RegionList;
    list->clear();
    list->addItem(QStringLiteral("No region"), noRegion);
    for (const auto &[name, code] : std::as_const(regions))
        list->addItem(QStringLiteral("%1 (%2)").arg(name, code), code);

    // A missing or malformed key selects the locale's country here, which is also what
    // OKButton_Click() compares the choice with.
    const QString region = regionInForce(m_savedRegion, m_locale);
    int index = list->findData(region);
    if (index < 0) {
        // A region the plan does not know still shows as what it is.
        list->addItem(region, region);
        index = list->count() - 1;
    }
    list->setCurrentIndex(std::max(index, 0));

    m_prefixEdited = !m_savedPrefix.trimmed().isEmpty();
    m_controls.PrefixField->setText(m_prefixEdited ? m_savedPrefix.trimmed() : impliedPrefix());
    showPrefixNote();
    m_controls.CheckAnswer->clear();
}

QString DialingSetup::region() const
{
    return m_controls.RegionList->currentData().toString();
}

QString DialingSetup::impliedPrefix() const
{
    const QString code = region();
    // noRegion is the data of the "No region" line, not a country to look up in the plan, so the
    // general default answers for it.
    if (code == noRegion)
        return defaultInternationalPrefix();
    return m_services.plan.internationalPrefix(code);
}

void DialingSetup::showPrefixNote()
{
    const QString implied = impliedPrefix();
    if (region() == noRegion)
        m_controls.PrefixNote->setText(
            QStringLiteral("With no region, a \"+\" is dialed as %1.").arg(implied));
    else if (implied.isEmpty())
        m_controls.PrefixNote->setText(
            QStringLiteral("The region has no single prefix: name yours."));
    else
        m_controls.PrefixNote->setText(QStringLiteral("The region dials %1.").arg(implied));
}

void DialingSetup::PortList_Click()
{
    const int line = m_controls.PortList->selectedLine();
    // With no valid line selected, the device field keeps what it holds.
    if (line >= 0 && line < m_portPaths.size())
        m_controls.DeviceField->setText(m_portPaths.at(line));
}

void DialingSetup::CheckButton_Click()
{
    // A second check would replace the port that the first is still waiting on.
    if (checking())
        return;
    const QString device = m_controls.DeviceField->text().trimmed();
    if (device.isEmpty()) {
        m_controls.CheckAnswer->setText(QStringLiteral("Name the device of port 1 first."));
        return;
    }
    QString reason;
    m_port = m_services.devices.open(device, &reason);
    if (!m_port) {
        QString shown = QStringLiteral("%1 could not be opened: %2.").arg(device, reason);
        if (reason.contains(QLatin1String("Permission denied"), Qt::CaseInsensitive))
            shown += QStringLiteral(" Serial devices belong to the group dialout: join it "
                                    "(sudo usermod -aG dialout $USER) and log in again.");
        m_controls.CheckAnswer->setText(shown);
        return;
    }
    // The field can be edited while the check runs, so the messages use the name kept here.
    m_checkedDevice = device;
    m_answer.clear();
    m_polls = 0;
    m_controls.CheckButton->setEnabled(false);
    m_controls.CheckAnswer->setText(QStringLiteral("Asking the modem on %1...").arg(device));
    // Bytes left from earlier traffic could hold an old "OK" that would pass for the answer, so
    // they go before the command is sent.
    m_port->discardInput();
    m_port->output(QByteArrayLiteral("AT\r"));
    m_poll.start();
}

void DialingSetup::pollAnswer()
{
    if (!m_port)
        return;
    // Input is read and judged before the port's state and the time limit, so an answer that
    // arrives on the last tick still counts.
    if (m_port->inBufferCount() > 0)
        m_answer += m_port->input();
    ++m_polls;
    if (hasFinalResult(m_answer)) {
        endCheck(QStringLiteral("The modem on %1 answered: %2")
                     .arg(m_checkedDevice, answerText(m_answer)));
        return;
    }
    if (!m_port->isOpen()) {
        endCheck(QStringLiteral("%1 went away during the check.").arg(m_checkedDevice));
        return;
    }
    // Time is counted in ticks: with a limit of 3000 ms, tick 59 gives 2950 and waits on, while
    // tick 60 gives 3000 and ends the check.
    if (m_polls * pollMs < m_checkLimitMs)
        return;
    const QString heard = answerText(m_answer);
    // Dividing by 1000.0 keeps fractions, so a limit of 2500 ms is shown as 2.5 seconds.
    endCheck(heard.isEmpty() ? QStringLiteral("The modem on %1 did not answer within %2 seconds.")
                                   .arg(m_checkedDevice)
                                   .arg(m_checkLimitMs / 1000.0)
                             : QStringLiteral("The modem on %1 answered: %2 (but not OK)")
                                   .arg(m_checkedDevice, heard));
}

// Needs m_port to be set, which pollAnswer() has tested before it calls. Resetting the port is
// what makes checking() false and lets the next check start.
void DialingSetup::endCheck(const QString &shown)
{
    m_poll.stop();
    m_port->close();
    m_port.reset();
    m_controls.CheckButton->setEnabled(true);
    m_controls.CheckAnswer->setText(shown);
}

void DialingSetup::RegionList_Change()
{
    // A prefix the user typed survives a change of region; the note beside it is renewed in either
    // case.
    if (!m_prefixEdited)
        m_controls.PrefixField->setText(impliedPrefix());
    showPrefixNote();
}

void DialingSetup::PrefixField_Edit()
{
    // An emptied field goes back to following the region.
    m_prefixEdited = !m_controls.PrefixField->text().trimmed().isEmpty();
}

bool DialingSetup::OKButton_Click()
{
    const QString device = m_controls.DeviceField->text().trimmed();
    if (device.isEmpty()) {
        m_services.dialogs.messageBox(QStringLiteral("Name the device of port 1, for example "
                                                     "/dev/ttyUSB0."));
        return false;
    }
    const QString typed = m_controls.PrefixField->text().trimmed();
    const QString implied = impliedPrefix();
    // An empty prefix is accepted, as it means that the region's own is to be used.
    if (!typed.isEmpty() && !isUsableInternationalPrefix(typed)) {
        m_services.dialogs.messageBox(QStringLiteral("The international prefix must be a number, "
                                                     "such as 00 or 011."));
        return false;
    }
    // Typed or kept, the region's own prefix is saved as none; one saved before stays as it is.
    const QString saved = m_savedPrefix.trimmed();
    // With 00 as the region's prefix and 011 saved, typing 00 gives an empty text, which differs
    // from 011 and so clears the key. With nothing saved, the 00 shown by load() also gives an
    // empty text, and nothing is written.
    const QString prefix = typed == saved ? saved : typed == implied ? QString() : typed;
    const QString code = region();

    QList<SettingsValue> changed;
    if (device != m_savedDevice.trimmed())
        changed.append({portKey.section, portKey.key, device});
    // The region is saved once it differs from what was in force.
    if (code != regionInForce(m_savedRegion, m_locale))
        changed.append({regionKey.section, regionKey.key, code});
    if (prefix != saved)
        changed.append({prefixKey.section, prefixKey.key, prefix});
    // The other section is asked only once the fields here have passed, and before the test for an
    // empty list, so a change made only there is saved too.
    if (m_more)
        changed += m_more();
    if (changed.isEmpty())
        return true;

    QString reason;
    // After a failed save the kept texts are unchanged, so pressing OK again collects the same
    // differences and tries once more.
    if (m_services.settings.writeMany(application, changed, &reason))
        return true;
    m_services.dialogs.messageBox(QStringLiteral("The dialing settings could not be saved in "
                                                 "%1: %2.")
                                      .arg(m_services.settings.location(application), reason));
    return false;
}

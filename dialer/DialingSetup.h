/*
 * What the Dialing window does: it shows where port 1 is and how numbers that
 * begin with "+" are dialed, lets the user change both, and saves what was
 * changed. It is handed the services it uses and the controls it reads and
 * writes.
 *
 * The port: the system's serial ports are listed with their descriptions;
 * choosing one puts its device into the device field, which shows the device
 * now in [Ports] COM1 (/dev/ttyS0 when the key is missing) and takes any
 * other path. Check opens the device in the field, sends "AT" and a carriage
 * return, and shows what the modem answered, or why it could not be asked
 * (the device does not open, or nothing comes within checkLimitMs); it never
 * dials, and the port is closed again before the answer is shown.
 *
 * The numbers: the region is a country, saved by its ISO 3166 code, the
 * locale's territory by default; the prefix field shows the prefix the user
 * set or, when none is set, the region's own, and follows the region until
 * the user edits it. A prefix that is the region's own is saved as no prefix
 * (an empty key), so that it follows the region later too.
 *
 * OK checks the prefix, then writes the keys whose values changed, all in one
 * save, and reports whether the window may close; Cancel writes nothing.
 */
#pragma once

#include "dialer/DialingKeys.h"
#include "kit/FormControls.h"
#include "services/SettingsStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

#include <memory>

class DialFinder;
class DialogService;
class NumberPlan;
class SerialDevices;
class SerialPort;
class SettingsStore;

struct DialingServices
{
    DialogService &dialogs;
    SettingsStore &settings;
    SerialDevices &devices;
    NumberPlan &plan;
    // What the ways through a dial find; none in windows opened without one.
    DialFinder *finder = nullptr;
};

struct DialingControls
{
    ListControl *PortList;
    QLineEdit *DeviceField;
    QPushButton *CheckButton;
    QLabel *CheckAnswer;
    QComboBox *RegionList;
    QLineEdit *PrefixField;
    QLabel *PrefixNote;
};

class DialingSetup
{
public:
    // How long Check waits for the modem's word.
    static constexpr int defaultCheckLimitMs = 3000;

    DialingSetup(const DialingServices &services, const DialingControls &controls,
                 const QLocale &locale = QLocale(), int checkLimitMs = defaultCheckLimitMs);
    ~DialingSetup();

    // Fills the controls from the system's ports and the settings.
    void load();

    void PortList_Click();
    void CheckButton_Click();
    void RegionList_Change();
    void PrefixField_Edit();
    // Saves what changed; false (with the reason shown) when the window must stay open.
    bool OKButton_Click();
    // More keys that OK saves in the same one save, as another section of the window has them.
    void setMoreChanges(std::function<QList<SettingsValue>()> more) { m_more = std::move(more); }

    bool checking() const { return m_port != nullptr; }
    // The region chosen now, as a code; noRegion for none.
    QString region() const;

private:
    void pollAnswer();
    void endCheck(const QString &shown);
    QString impliedPrefix() const;
    void showPrefixNote();

    DialingServices m_services;
    DialingControls m_controls;
    const QLocale m_locale;
    const int m_checkLimitMs;

    QStringList m_portPaths; // the device of each line of the port list
    QString m_savedDevice;
    QString m_savedRegion; // as the key holds it, maybe empty
    QString m_savedPrefix;
    bool m_prefixEdited = false;

    std::unique_ptr<SerialPort> m_port;
    QString m_checkedDevice;
    QByteArray m_answer;
    QTimer m_poll;
    int m_polls = 0;
    std::function<QList<SettingsValue>()> m_more;
};

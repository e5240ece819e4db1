/*
 * What the Dialing window's section on the way through does. The choice
 * shows the way in [Dialing] Through; each way but the serial modem (which
 * the port section above sets up) has its own field: the modem's equipment
 * identifier ([Dialing] Modem), the phone's device id ([Dialing] Phone), or
 * baresip's control socket and SIP domain ([Dialing] Sip and SipDomain).
 * Look asks the chosen way what it finds (a bus or socket question of a few
 * seconds at most) and lists it; choosing a modem or a phone in the list
 * puts its id into the field. What was typed for one way is kept while
 * another is shown. changes() gives the keys whose values changed, for the
 * window's one save.
 */
#pragma once

#include "kit/FormControls.h"
#include "services/DialFinder.h"
#include "services/SettingsStore.h"

#include <QList>
#include <QMap>
#include <QString>

struct DialThroughControls
{
    QComboBox *ThroughList;
    QPushButton *LookButton;
    ListControl *FoundList;
    QLabel *IdLabel;
    QLineEdit *IdField;
    QLabel *DomainLabel;
    QLineEdit *DomainField;
    QLabel *IdNote;
};

class DialThroughSetup
{
public:
    // Without a finder, Look says there is nothing to ask.
    DialThroughSetup(const SettingsStore &settings, DialFinder *finder,
                     const DialThroughControls &controls);

    void load();
    void ThroughList_Change();
    void LookButton_Click();
    void FoundList_Click();

    // The way chosen now, as the key names it.
    QString way() const;
    QList<SettingsValue> changes();

private:
    QString idKey() const;
    void keepFields();
    void showWay();

    const SettingsStore &m_settings;
    DialFinder *m_finder;
    DialThroughControls m_controls;
    QMap<QString, QString> m_saved;  // by key, as stored
    QMap<QString, QString> m_edited; // by key, as the fields hold them
    QString m_shownWay;
    QList<FoundDevice> m_found;
};

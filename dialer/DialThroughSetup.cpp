/*
 * Lets several ways share one pair of fields by keeping two maps by key: the values as stored and
 * the values as edited. load() fills both and has to run before the rest. When the choice changes,
 * keepFields() puts the text away under the way being left and showWay() then fills the fields for
 * the way chosen; m_shownWay tells whose text the fields hold, since the list has already moved
 * on. changes() puts the shown text away once more and compares the two maps.
 */
#include "dialer/DialThroughSetup.h"

#include "kit/ListControl.h"
#include "services/DialWay.h"
#include "services/SettingsNames.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using DialWay::throughKey;
using SettingsNames::application;
using SettingsNames::dialingSection;
const QString &domainKey = DialWay::sipDomainKey;
const QStringList keys{throughKey, DialWay::modemKey, DialWay::phoneKey, DialWay::sipKey,
                       domainKey};

struct WayLine
{
    DialWay::Way way;
    const char *caption;
    QString key;
    const char *idCaption;
    const char *note;
};

// The rows must stand in the order of DialWay::Way: a row is picked both by the list's index and
// by int(Way). An empty key marks a way without a field of its own, and the code tests for that
// rather than for Serial.
const QList<WayLine> &ways()
{
    using DialWay::Way;
    static const QList<WayLine> lines{
        {Way::Serial, "Serial modem on port 1", {}, "", "The modem on port 1, set above."},
        {Way::ModemManager, "Modem of ModemManager", DialWay::modemKey,
         "&Modem (equipment id):", "Empty: the first modem that can make voice calls."},
        {Way::KdeConnect, "Phone with KDE Connect", DialWay::phoneKey,
         "&Phone (device id):", "Empty: the first paired phone within reach."},
        {Way::Sip, "SIP account in baresip", DialWay::sipKey, "Control soc&ket of baresip:",
         "Empty: 127.0.0.1:4444. No domain: baresip adds its account's."},
    };
    return lines;
}

} // namespace

DialThroughSetup::DialThroughSetup(const SettingsStore &settings, DialFinder *finder,
                                   const DialThroughControls &controls)
    : m_settings(settings)
    , m_finder(finder)
    , m_controls(controls)
{}

void DialThroughSetup::load()
{
    QList<SettingsKey> wanted;
    for (const QString &key : keys)
        wanted.append({dialingSection, key, QString()});
    const QStringList values = m_settings.readMany(application, wanted);
    // Matched by position, so wanted and keys must keep the same order. The edited copy is
    // trimmed, as text taken from the fields is, while the saved one keeps its blanks.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        m_saved.insert(keys.at(i), values.value(i));
        m_edited.insert(keys.at(i), values.value(i).trimmed());
    }
    QComboBox *list = m_controls.ThroughList;
    // Clearing and refilling the list changes its current index. A handler run by that would call
    // keepFields() and could overwrite the values just loaded with the old text of the fields.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const WayLine &w : ways())
        list->addItem(QString::fromLatin1(w.caption), DialWay::setting(w.way));
    list->setCurrentIndex(int(DialWay::of(m_saved.value(throughKey))));
    m_shownWay = way();
    showWay();
}

QString DialThroughSetup::way() const
{
    return m_controls.ThroughList->currentData().toString();
}

QString DialThroughSetup::idKey() const
{
    // With nothing selected the index is -1, and value() then gives an empty row and so an empty
    // key.
    return ways().value(m_controls.ThroughList->currentIndex()).key;
}

void DialThroughSetup::keepFields()
{
    // Goes by the way shown, not the list's index. On a change from SIP to the phone the list
    // already says phone while IdField still holds the socket, which would otherwise be stored
    // under the phone's key.
    const WayLine shown = ways().value(int(DialWay::of(m_shownWay)));
    if (!shown.key.isEmpty())
        m_edited.insert(shown.key, m_controls.IdField->text().trimmed());
    if (shown.way == DialWay::Way::Sip)
        m_edited.insert(domainKey, m_controls.DomainField->text().trimmed());
}

void DialThroughSetup::showWay()
{
    const WayLine line = ways().value(m_controls.ThroughList->currentIndex());
    const bool hasKey = !line.key.isEmpty();
    const bool sip = line.way == DialWay::Way::Sip;
    m_controls.IdLabel->setText(QString::fromLatin1(line.idCaption));
    m_controls.IdLabel->setVisible(hasKey);
    m_controls.IdField->setVisible(hasKey);
    m_controls.IdField->setText(hasKey ? m_edited.value(line.key) : QString());
    m_controls.DomainLabel->setVisible(sip);
    m_controls.DomainField->setVisible(sip);
    m_controls.DomainField->setText(sip ? m_edited.value(domainKey) : QString());
    m_controls.IdNote->setText(QString::fromLatin1(line.note));
    // Found ids belong to the way that was asked. Kept, a click could put a modem's id into the
    // phone's field.
    m_found.clear();
    m_controls.FoundList->setLines({});
}

void DialThroughSetup::ThroughList_Change()
{
    keepFields();
    m_shownWay = way();
    showWay();
}

void DialThroughSetup::LookButton_Click()
{
    if (idKey().isEmpty())
        m_found = {{QString(), QStringLiteral("The serial ports are listed above, in Port 1.")}};
    else if (m_finder)
        m_found = m_finder->find(way());
    else
        m_found = {{QString(), QStringLiteral("Nothing to ask.")}};
    // Messages go into m_found as entries with an empty id, so each line of the list has the same
    // index there and FoundList_Click() can tell a message from a device.
    if (m_found.isEmpty())
        m_found.append({QString(), QStringLiteral("Nothing found.")});
    QStringList lines;
    for (const FoundDevice &f : std::as_const(m_found))
        lines.append(f.text);
    m_controls.FoundList->setLines(lines);
}

void DialThroughSetup::FoundList_Click()
{
    const int line = m_controls.FoundList->selectedLine();
    if (line < 0 || line >= m_found.size() || m_found.at(line).id.isEmpty() || idKey().isEmpty())
        return;
    // Changes only the field; m_edited gets the id at the next keepFields().
    m_controls.IdField->setText(m_found.at(line).id);
}

QList<SettingsValue> DialThroughSetup::changes()
{
    // Text typed since the last change of way is so far only in the fields.
    keepFields();
    QList<SettingsValue> changed;
    // The way is written once it differs from the way in force, so a missing key stays
    // missing while the serial modem is kept.
    if (way() != DialWay::setting(DialWay::of(m_saved.value(throughKey))))
        changed.append({dialingSection, throughKey, way()});
    // Blanks around a stored value do not count as a change: " abc " saved and "abc" edited are
    // equal. An emptied field does count, and is returned with an empty value. m_saved stays as it
    // was, so a second call gives the same changes until load() runs again.
    for (const QString &key : keys) {
        if (key != throughKey && m_edited.value(key) != m_saved.value(key).trimmed())
            changed.append({dialingSection, key, m_edited.value(key)});
    }
    return changed;
}

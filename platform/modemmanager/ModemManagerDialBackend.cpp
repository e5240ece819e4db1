/*
 * Places a voice call through a modem that ModemManager manages. A dial lists the voice modems,
 * picks one, has it create a call object, listens to that object's states and only then starts it;
 * progress then comes from signals rather than from return values. A non-empty m_call means that
 * there is a call to look after, and it stays so until finish() hangs up and deletes the object.
 * The loss of the service or of the modem ends the call too. The hang-up and delete requests are
 * kept until answered, so that the destructor can wait for them.
 */
#include "platform/modemmanager/ModemManagerDialBackend.h"

#include "services/DialNumber.h"
#include "services/DialWay.h"
#include "services/SettingsStore.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

// Initialised from top to bottom: the prefixes and interface names further down are built from
// these.
const QString service = QStringLiteral("org.freedesktop.ModemManager1");
const QString rootPath = QStringLiteral("/org/freedesktop/ModemManager1");
const QString objectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");

// The modems and their calls are objects below the root, and their interfaces are named
// below the service's name, as ModemManager's own headers build them.
const QString modemPrefix = rootPath + QStringLiteral("/Modem/");
const QString modemInterface = service + QStringLiteral(".Modem");
const QString voiceInterface = modemInterface + QStringLiteral(".Voice");
const QString callPrefix = rootPath + QStringLiteral("/Call/");
const QString callInterface = service + QStringLiteral(".Call");

// ModemManager's call states and reasons (MMCallState, MMCallStateReason).
enum CallState { RingingOut = 2, Active = 4, Terminated = 7 };
// The order counts as well as the values: onStateChanged() takes a reason from RefusedOrBusy
// upwards as a failure even after the call was answered.
enum CallReason { RefusedOrBusy = 5, Error = 6, AudioSetupFailed = 7 };

constexpr int callTimeoutMs = 3000;
constexpr int maxModems = 32;

QString stringProperty(const QVariantMap &properties, const QString &name)
{
    // A missing property gives an invalid QVariant, which fails the type check like a wrong type
    // does, so both come back as an empty string.
    const QVariant value = properties.value(name);
    return value.metaType() == QMetaType::fromType<QString>() ? DialNumber::shown(value.toString())
                                                              : QString();
}

QString firstNumber(const QVariantMap &properties)
{
    const QVariant value = properties.value(QStringLiteral("OwnNumbers"));
    // A property that is missing or not a string list gives no number, and neither does an empty
    // list; of several numbers the first is used.
    if (value.metaType() != QMetaType::fromType<QStringList>())
        return {};
    const QStringList numbers = value.toStringList();
    return numbers.isEmpty() ? QString() : DialNumber::shown(numbers.first(), 32);
}

QString busError(const QDBusMessage &reply)
{
    // An error may come without a text; its name is then the only thing there is to show.
    return DialNumber::shown(reply.errorMessage().isEmpty() ? reply.errorName()
                                                            : reply.errorMessage());
}

} // namespace

ModemManagerDialBackend::ModemManagerDialBackend(const SettingsStore &settings,
                                                 std::function<QDBusConnection()> bus)
    : m_settings(settings)
    , m_busSource(std::move(bus))
{}

ModemManagerDialBackend::~ModemManagerDialBackend()
{
    // A call still under way would otherwise go on in the modem after its owner is gone.
    if (!m_call.isEmpty())
        finish();
    // The hang-up and the delete were only queued. Waiting here gets them answered before the
    // connection is let go, for no longer than the timeout each was sent with.
    for (QDBusPendingCall &sent : m_sent)
        sent.waitForFinished();
}

QDBusConnection &ModemManagerDialBackend::bus()
{
    // Done once, on first use, together with the two subscriptions below, which therefore exist
    // before a call can be made.
    if (!m_bus) {
        m_bus = m_busSource();
        auto *serviceWatcher = new QDBusServiceWatcher(
            service, *m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(serviceWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            // The watcher runs for as long as the backend does, so a service that stops while
            // there is no call is ignored.
            if (!m_call.isEmpty())
                ended(QStringLiteral("ModemManager stopped during the call."));
        });
        // The old-style SLOT() is matched by name at run time, so the slot's name and argument
        // types have to stay in step with this text.
        m_bus->connect(service, rootPath, objectManager, QStringLiteral("InterfacesRemoved"), this,
                       SLOT(onInterfacesRemoved(QDBusObjectPath, QStringList)));
    }
    return *m_bus;
}

QList<ModemManagerDialBackend::VoiceModem> ModemManagerDialBackend::voiceModems(QString *reason)
{
    QList<VoiceModem> modems;
    if (!bus().isConnected()) {
        *reason = QStringLiteral("The system bus cannot be reached.");
        return modems;
    }
    const QDBusMessage reply =
        bus().call(QDBusMessage::createMethodCall(service, rootPath, objectManager,
                                                  QStringLiteral("GetManagedObjects")),
                   QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        *reason = reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
                      ? QStringLiteral("ModemManager is not running.")
                      : QStringLiteral("ModemManager did not answer: %1.").arg(busError(reply));
        return modems;
    }
    // The signature is checked before reading, since the loop below takes the elements to have
    // exactly these types: a map from object path to interfaces, and from each interface to its
    // properties.
    if (reply.arguments().size() != 1 ||
        reply.arguments().first().metaType() != QMetaType::fromType<QDBusArgument>() ||
        reply.arguments().first().value<QDBusArgument>().currentSignature() !=
            QLatin1String("a{oa{sa{sv}}}")) {
        *reason = QStringLiteral("ModemManager answered with something else than its objects.");
        return modems;
    }
    const QDBusArgument objects = reply.arguments().first().value<QDBusArgument>();
    objects.beginMap();
    // Counts the objects of every kind, not just modems, so that a huge answer cannot keep the
    // loop busy: it ends after 32 * 8 = 256 entries, or sooner at 32 voice modems.
    int seen = 0;
    while (!objects.atEnd() && seen++ < maxModems * 8) {
        QDBusObjectPath path;
        QMap<QString, QVariantMap> interfaces;
        objects.beginMapEntry();
        objects >> path >> interfaces;
        // Closed before the continue below, so that a skipped object still moves the reader on to
        // the next entry.
        objects.endMapEntry();
        if (!path.path().startsWith(modemPrefix) || !interfaces.contains(voiceInterface))
            continue;
        // If the modem interface is absent this is an empty map, and the model, identifier and
        // number come out empty.
        const QVariantMap modem = interfaces.value(modemInterface);
        modems.append({path.path(), stringProperty(modem, QStringLiteral("Model")),
                       stringProperty(modem, QStringLiteral("EquipmentIdentifier")),
                       firstNumber(modem)});
        if (modems.size() == maxModems)
            break;
    }
    objects.endMap();
    if (modems.isEmpty())
        *reason = QStringLiteral("ModemManager knows no modem that can make voice calls.");
    return modems;
}

QList<FoundDevice> ModemManagerDialBackend::found()
{
    QString reason;
    const QList<VoiceModem> modems = voiceModems(&reason);
    return foundLines(modems, reason, [](const VoiceModem &m) {
        // A modem with model LTE, number 5550100 and identifier 123 reads LTE, 5550100 (123).
        // Parts that are unknown are left out together with their punctuation, down to plain
        // Modem.
        QString line = m.model.isEmpty() ? QStringLiteral("Modem") : m.model;
        if (!m.number.isEmpty())
            line += QStringLiteral(", ") + m.number;
        if (!m.equipmentIdentifier.isEmpty())
            line += QStringLiteral(" (%1)").arg(m.equipmentIdentifier);
        return FoundDevice{m.equipmentIdentifier, line};
    });
}

bool ModemManagerDialBackend::dial(const QString &number)
{
    startAttempt();
    m_active = false;
    // Emptied before the checks, so that after a failed dial cancel() and finish() find no call
    // and do nothing.
    m_call.clear();
    const QString digits = DialNumber::digits(number);
    if (digits.isEmpty()) {
        m_failure = DialNumber::notValidText;
        return false;
    }
    QString reason;
    const QList<VoiceModem> modems = voiceModems(&reason);
    const QString wanted = DialWay::savedKey(m_settings, DialWay::modemKey);
    const VoiceModem *chosen =
        DialWay::picked(modems, wanted, [](const VoiceModem &m) { return m.equipmentIdentifier; });
    // Kept beyond this method: onInterfacesRemoved() compares against it and finish() sends
    // DeleteCall to it.
    m_modem = chosen ? chosen->path : QString();
    if (m_modem.isEmpty()) {
        // With modems in the list, it is the saved one that is missing; with none, reason already
        // tells why.
        m_failure = !modems.isEmpty() ? QStringLiteral("ModemManager has no voice modem %1.")
                                            .arg(DialNumber::shown(wanted, 40))
                                      : reason;
        return false;
    }

    QDBusMessage create = QDBusMessage::createMethodCall(service, m_modem, voiceInterface,
                                                         QStringLiteral("CreateCall"));
    create << QVariantMap{{QStringLiteral("number"), digits}};
    const QDBusMessage reply = bus().call(create, QDBus::Block, callTimeoutMs);
    // The path is checked as well as the type, because the calls that follow are sent to whatever
    // object it names.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1 ||
        reply.arguments().first().metaType() != QMetaType::fromType<QDBusObjectPath>() ||
        !reply.arguments().first().value<QDBusObjectPath>().path().startsWith(callPrefix)) {
        // A reply that is no error but holds no usable call has no error text, so it gets wording
        // of its own.
        m_failure = QStringLiteral("The modem would not make the call: %1.")
                        .arg(reply.type() == QDBusMessage::ErrorMessage
                                 ? busError(reply)
                                 : QStringLiteral("ModemManager gave no call"));
        return false;
    }
    m_call = reply.arguments().first().value<QDBusObjectPath>().path();
    // Connected before Start is sent, so that the first state change cannot slip by unheard.
    bus().connect(service, m_call, callInterface, QStringLiteral("StateChanged"), this,
                  SLOT(onStateChanged(int, int, uint)));

    // Start is answered once the modem has dialled, or has given up: its answer waits in the
    // event loop while the states come in.
    const QDBusPendingCall start = bus().asyncCall(
        QDBusMessage::createMethodCall(service, m_call, callInterface, QStringLiteral("Start")),
        90 * 1000);
    auto *watcher = new QDBusPendingCallWatcher(start, this);
    // A copy of the path, to tell this call's answer from a later one's. The answer may take up to
    // 90 seconds, and by then finish() may have emptied m_call or another dial may have filled it
    // with a new path.
    const QString call = m_call;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, call](auto *w) {
        if (call == m_call)
            onStartFinished(w);
        w->deleteLater();
    });
    return true;
}

void ModemManagerDialBackend::onStartFinished(QDBusPendingCallWatcher *watcher)
{
    // A successful Start adds nothing, as the states report the progress. An error after hanging
    // up, or after the call has ended, is a consequence of that and not news.
    if (!watcher->isError() || m_ended || m_hungUp)
        return;
    ended(QStringLiteral("The call did not go through (%1).")
              .arg(DialNumber::shown(watcher->error().message())));
}

void ModemManagerDialBackend::onStateChanged(int, int newState, uint reason)
{
    // Once the end has been told, a late state must not bring the call back to ringing or end it
    // twice.
    if (m_ended)
        return;
    if (newState == RingingOut) {
        tell(DialProgress::Kind::Ringing);
    } else if (newState == Active && !m_active) {
        // Remembered so that a call which becomes active again is not reported as answered a
        // second time, and so that its end can be told from a call that never got through.
        m_active = true;
        tell(DialProgress::Kind::Answered);
    } else if (newState == Terminated) {
        QString message;
        // A call that was never answered ends with a message whatever the reason, even 0. An
        // answered one gets a message from reason 5 upwards: 6 says that the modem or the network
        // failed, while 3 leaves the message empty. After a hang-up from this side it stays empty
        // too.
        if (!m_hungUp && (!m_active || reason >= RefusedOrBusy)) {
            QString why = QStringLiteral("no reason given");
            if (reason == RefusedOrBusy)
                why = QStringLiteral("refused, or the line is busy");
            else if (reason == Error)
                why = QStringLiteral("the modem or the network failed");
            else if (reason == AudioSetupFailed)
                why = QStringLiteral("the modem could not set up the sound");
            message = QStringLiteral("The call did not go through (%1).").arg(why);
        }
        ended(message);
    }
}

void ModemManagerDialBackend::onInterfacesRemoved(const QDBusObjectPath &path, const QStringList &)
{
    // The list of removed interfaces is not looked at: losing one of them on the modem in use is
    // enough to end the call. Other modems and objects are ignored.
    if (!m_call.isEmpty() && path.path() == m_modem)
        ended(QStringLiteral("The modem went away during the call."));
}

void ModemManagerDialBackend::cancel()
{
    if (m_call.isEmpty() || m_hungUp || m_ended)
        return;
    // Set before the request goes out. It keeps a second cancel() from sending another Hangup, and
    // tells the state and Start handlers that the end was wanted.
    m_hungUp = true;
    // Not waited for here, so the window does not block; the pending call is kept for the
    // destructor.
    m_sent.append(bus().asyncCall(
        QDBusMessage::createMethodCall(service, m_call, callInterface, QStringLiteral("Hangup")),
        callTimeoutMs));
}

void ModemManagerDialBackend::finish()
{
    if (m_call.isEmpty())
        return;
    // Hangs up unless that was already done or the call is over. This and the next steps need
    // m_call, which is why it is emptied only at the end.
    cancel();
    disconnectCall();
    // Queued behind the hang-up on the same connection, so the service hangs up first.
    QDBusMessage remove = QDBusMessage::createMethodCall(service, m_modem, voiceInterface,
                                                         QStringLiteral("DeleteCall"));
    remove << QVariant::fromValue(QDBusObjectPath(m_call));
    m_sent.append(bus().asyncCall(remove, callTimeoutMs));
    // Drops the requests already answered, so that the list does not grow with each call.
    m_sent.removeIf([](const QDBusPendingCall &sent) { return sent.isFinished(); });
    m_call.clear();
    forgetNews();
}

void ModemManagerDialBackend::disconnectCall()
{
    // The arguments have to be the same as in the connect of dial(), with m_call unchanged, or Qt
    // finds no such connection and the old call's states would still arrive.
    bus().disconnect(service, m_call, callInterface, QStringLiteral("StateChanged"), this,
                     SLOT(onStateChanged(int, int, uint)));
}

QString ModemManagerDialBackend::busyMessage() const
{
    return QStringLiteral("A call is already under way through the modem.");
}

/*
 * Turns a dial into a command on baresip's control socket, and the events that follow into
 * progress for the base class. dial() checks its input, connects and sends; onMessage() then picks
 * out the events of that call, first by its peer address and from then on by its id. finish()
 * hangs up and closes the connection. The same BaresipControl serves dialling and found(), so an
 * open connection is taken to mean that a call is under way.
 */
#include "platform/baresip/BaresipDialBackend.h"

#include "services/DialNumber.h"
#include "services/DialWay.h"
#include "services/SettingsStore.h"

#include <QJsonValue>
#include <QRegularExpression>

namespace {

constexpr int responseTimeoutMs = 2000;
constexpr qsizetype maxId = 128;

// A missing key and a value of another type both give an empty string, so callers need only one
// check.
QString text(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

BaresipDialBackend::BaresipDialBackend(const SettingsStore &settings)
    : m_settings(settings)
{
    m_control.setMessageHandler([this](const QJsonObject &m) { onMessage(m); });
    m_control.setClosedHandler([this](const QString &r) { onClosed(r); });
}

QString BaresipDialBackend::address() const
{
    const QString value = DialWay::savedKey(m_settings, DialWay::sipKey);
    return value.isEmpty() ? defaultAddress() : value;
}

// On failure m_failure holds the text to show, which found() also returns as its only line.
bool BaresipDialBackend::connectControl()
{
    QString reason;
    if (m_control.open(address(), &reason))
        return true;
    m_failure = QStringLiteral("baresip is not answering at %1 (%2). Start baresip with its "
                               "ctrl_tcp module, or set the address in the Dialing window.")
                    .arg(DialNumber::shown(address(), 60), reason);
    return false;
}

bool BaresipDialBackend::dial(const QString &number)
{
    startAttempt();
    m_callId.clear();
    m_established = false;
    // Number and domain are checked before connecting, so input refused here never opens a socket.
    const QString digits = DialNumber::digits(number);
    if (digits.isEmpty()) {
        m_failure = DialNumber::notValidText;
        return false;
    }
    const QString domain = DialWay::savedKey(m_settings, DialWay::sipDomainKey);
    // A domain is a host name or address with an optional port: nothing that could end the
    // address early or smuggle in parameters.
    static const QRegularExpression domainRule(QStringLiteral("^[A-Za-z0-9.\\-\\[\\]:]{1,253}$"));
    if (!domain.isEmpty() && !domainRule.match(domain).hasMatch()) {
        m_failure = QStringLiteral("The SIP domain \"%1\" is not a host name or address.")
                        .arg(DialNumber::shown(domain, 60));
        return false;
    }
    if (!connectControl())
        return false;
    const QString target =
        domain.isEmpty() ? digits : QStringLiteral("sip:%1@%2").arg(digits, domain);
    // Peer addresses are compared by their beginning. Without a domain, 123 is sent bare and
    // matched as "sip:123@", whatever host follows; the @ keeps a call to 1234 from matching. With
    // a domain the full "sip:123@host" is matched, and more may follow it.
    m_target = domain.isEmpty() ? QStringLiteral("sip:%1@").arg(digits) : target;
    m_dialToken = QStringLiteral("zantorin-dial-%1").arg(++m_tokens);
    if (!m_control.send({{QStringLiteral("command"), QStringLiteral("dial")},
                         {QStringLiteral("params"), target},
                         {QStringLiteral("token"), m_dialToken}})) {
        // Left open, the connection would make found() report a call under way.
        m_control.close();
        m_failure = QStringLiteral("baresip at %1 did not take the dial command.")
                        .arg(DialNumber::shown(address(), 60));
        return false;
    }
    return true;
}

void BaresipDialBackend::onMessage(const QJsonObject &message)
{
    if (m_ended)
        return;
    // Only a refusal of this dial counts: answers to other tokens are ignored, and a missing "ok"
    // passes as success.
    if (message.value(QStringLiteral("response")).toBool()) {
        if (text(message, QStringLiteral("token")) == m_dialToken &&
            !message.value(QStringLiteral("ok")).toBool(true))
            ended(QStringLiteral("baresip could not dial: %1.")
                      .arg(DialNumber::shown(text(message, QStringLiteral("data")))));
        return;
    }
    if (!message.value(QStringLiteral("event")).toBool() ||
        text(message, QStringLiteral("class")) != QLatin1String("call"))
        return;
    // The id is cut to the same length in every event, so an overlong one still equals the stored
    // m_callId.
    const QString id = text(message, QStringLiteral("id")).left(maxId);
    if (m_callId.isEmpty()) {
        // The first event of an outgoing call to what was dialled names the call.
        if (text(message, QStringLiteral("direction")) != QLatin1String("outgoing") ||
            !text(message, QStringLiteral("peeruri")).startsWith(m_target) || id.isEmpty())
            return;
        m_callId = id;
    } else if (id != m_callId) {
        return;
    }
    const QString type = text(message, QStringLiteral("type"));
    if (type == QLatin1String("CALL_RINGING")) {
        tell(DialProgress::Kind::Ringing);
    } else if (type == QLatin1String("CALL_ESTABLISHED")) {
        m_established = true;
        tell(DialProgress::Kind::Answered);
    } else if (type == QLatin1String("CALL_CLOSED")) {
        const QString reason = DialNumber::shown(text(message, QStringLiteral("param")));
        // After the answer, or after our own hang-up, the end needs no word.
        ended(m_established || m_hungUp || reason.isEmpty()
                  ? QString()
                  : QStringLiteral("The call ended: %1.").arg(reason));
    }
}

void BaresipDialBackend::onClosed(const QString &reason)
{
    ended(QStringLiteral("The connection to baresip was lost: %1.").arg(DialNumber::shown(reason)));
}

// Does nothing once a hang-up was sent or the call has ended. Setting m_hungUp also keeps a later
// CALL_CLOSED from being told with a reason. A failed send is ignored.
void BaresipDialBackend::hangUpOnce()
{
    if (m_hungUp || m_ended)
        return;
    m_hungUp = true;
    m_control.send(
        {{QStringLiteral("command"), QStringLiteral("hangup")},
         {QStringLiteral("token"), QStringLiteral("zantorin-hangup-%1").arg(++m_tokens)}});
}

// The connection stays open, so CALL_CLOSED can still arrive and end the attempt.
void BaresipDialBackend::cancel()
{
    hangUpOnce();
}

void BaresipDialBackend::finish()
{
    // The hang-up has to go out while the socket is still open. close() does not call the closed
    // handler, so no lost connection is reported.
    hangUpOnce();
    m_control.close();
    forgetNews();
}

QString BaresipDialBackend::busyMessage() const
{
    return QStringLiteral("A call is already under way through baresip.");
}

QList<FoundDevice> BaresipDialBackend::found()
{
    const QString shownAddress = DialNumber::shown(address(), 60);
    if (m_control.isOpen())
        return {
            {QString(), QStringLiteral("baresip at %1: a call is under way").arg(shownAddress)}};
    if (!connectControl())
        return {{QString(), m_failure}};
    const QString token = QStringLiteral("zantorin-reginfo-%1").arg(++m_tokens);
    QList<FoundDevice> lines{{QString(), QStringLiteral("baresip at %1").arg(shownAddress)}};
    std::optional<QJsonObject> answer;
    if (m_control.send({{QStringLiteral("command"), QStringLiteral("reginfo")},
                        {QStringLiteral("token"), token}}))
        answer = m_control.waitForResponse(token, responseTimeoutMs);
    // Closed before the answer is looked at, so that neither outcome leaves a connection that
    // would pass for a call.
    m_control.close();
    if (!answer) {
        lines.append({QString(), QStringLiteral("no answer to the question for its accounts")});
        return lines;
    }
    // The accounts, one a line as baresip lists them; a handful at most is shown.
    const QStringList reported = text(*answer, QStringLiteral("data")).split(u'\n');
    for (const QString &line : reported) {
        QString shown = DialNumber::shown(line);
        // The one in use is marked with a ">" in front.
        if (shown.startsWith(u'>'))
            shown = shown.mid(1).trimmed();
        // The heading is already in the list, so this limit lets through 8 accounts, 9 lines in
        // all.
        if (shown.contains(QStringLiteral("sip:")) && lines.size() <= 8)
            lines.append({QString(), shown});
    }
    return lines;
}

/*
 * Turns calls on the exported object into AppRequest values for the sink, and converts activation
 * tokens to and from the platform data map. Each of the three slots reads the tokens through
 * token(), which uses the same two keys as platformData(), so a token written by a later start is
 * read back unchanged if it passes the checks. A call that cannot become a request gets an error
 * reply and never reaches the sink.
 */
#include "platform/bus/FreedesktopApplication.h"

#include <QDBusError>
#include <QDBusVariant>

#include <algorithm>

namespace {

const QString waylandKey = QStringLiteral("activation-token");
const QString x11Key = QStringLiteral("desktop-startup-id");

// Tokens are short printable strings; anything else did not come from a desktop.
constexpr qsizetype maxTokenLength = 1024;

QVariant unwrapped(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

QString tokenText(const QVariantMap &data, const QString &key)
{
    const QVariant value = unwrapped(data.value(key));
    // Nothing is converted to text: a number, or the invalid value that a missing key gives, ends
    // here as an empty token.
    if (value.metaType() != QMetaType::fromType<QString>())
        return {};
    const QString text = value.toString();
    const bool printable = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() != 0x7f && c.category() != QChar::Other_Control;
    });
    // A bad token is dropped whole, not cut: 1024 UTF-16 units pass, 1025 give an empty string.
    return text.size() <= maxTokenLength && printable ? text : QString();
}

} // namespace

FreedesktopApplication::FreedesktopApplication(Sink sink)
    : m_sink(std::move(sink))
{}

QString FreedesktopApplication::objectPath(const QString &busName)
{
    // Works on a copy, as replace() changes the string in place: "org.example.App" becomes
    // "/org/example/App".
    return u'/' + QString(busName).replace(u'.', u'/');
}

QVariantMap FreedesktopApplication::platformData(const ActivationToken &token)
{
    QVariantMap data;
    if (!token.wayland.isEmpty())
        data.insert(waylandKey, token.wayland);
    if (!token.x11.isEmpty())
        data.insert(x11Key, token.x11);
    return data;
}

ActivationToken FreedesktopApplication::token(const QVariantMap &platformData)
{
    return {tokenText(platformData, waylandKey), tokenText(platformData, x11Key)};
}

void FreedesktopApplication::Activate(const QVariantMap &platform_data)
{
    m_sink({AppRequest::Kind::Activate, {}, {}, token(platform_data)});
}

void FreedesktopApplication::Open(const QStringList &uris, const QVariantMap &platform_data)
{
    // first() needs a non-empty list, so a call without links only brings the window forward.
    if (uris.isEmpty()) {
        Activate(platform_data);
        return;
    }
    m_sink({AppRequest::Kind::Open, uris.first(), {}, token(platform_data)});
}

void FreedesktopApplication::ActivateAction(const QString &action_name,
                                            const QVariantList &parameter,
                                            const QVariantMap &platform_data)
{
    if (action_name != dialAction()) {
        sendErrorReply(QDBusError::NotSupported,
                       QStringLiteral("No action is called \"%1\".").arg(action_name.left(64)));
        return;
    }
    // A wrong count leaves an invalid value, so the type check below refuses zero or two
    // parameters as well as one that is not a string.
    const QVariant number = parameter.size() == 1 ? unwrapped(parameter.first()) : QVariant();
    if (number.metaType() != QMetaType::fromType<QString>()) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("The action \"dial\" takes one string, the number."));
        return;
    }
    m_sink({AppRequest::Kind::Dial, {}, number.toString(), token(platform_data)});
}

// What a SIP dial makes of what comes back on baresip's control socket, from a control
// server of the test's own that answers a dial with scripted bytes: broken framing, a
// message past the limit, fields of the wrong type, events of other calls, a refused
// dial and a reason no one should see whole.
#include "FakeCallBox.h"
#include "ModemRig.h"
#include "TestSuite.h"
#include "WayRig.h"

#include "app/DialWays.h"
#include "services/Netstring.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Runs one dial for each scripted answer and checks the single message it leaves. The rows of
// answers_data() hold the script, built partly with callEvent(), and answers() hands it to a
// ScriptedControl whose address goes into the Sip setting. Server and program share one thread:
// the server's socket notifiers accept, read and reply while the dial waits in the event loop. The
// control must therefore exist before the dial and live until it ends.
QByteArray callEvent(const QByteArray &type, const QByteArray &param,
                     const QByteArray &peer = "sip:5551234@127.0.0.1:5062",
                     const QByteArray &direction = "outgoing", const QByteArray &id = "c1")
{
    // The values are pasted in unescaped, so a caller writes JSON escapes itself: "\\n" in the C++
    // source reaches the parser as the escape \n. A bare quote in a value would end the string
    // early.
    return QByteArray("{\"event\":true,\"class\":\"call\",\"type\":\"" + type +
                      "\",\"direction\":\"" + direction + "\",\"peeruri\":\"" + peer +
                      "\",\"id\":\"" + id + "\",\"param\":\"" + param + "\"}");
}

// Answers the first dial it is sent with the script's pieces, then closes the connection
// when told to. A piece that begins as JSON does is sent framed, with %TOKEN% standing for
// the dial's token; any other piece is sent as it is.
class ScriptedControl : public QObject
{
public:
    ScriptedControl(const QByteArrayList &script, bool closeAfter)
        : m_script(script)
        , m_close(closeAfter)
    {
        // The port is left at 0, so the system picks a free one and getsockname() reads it back.
        // If a step fails, m_port stays 0 and the dial has nothing to connect to.
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&a), size) == 0 &&
            ::listen(m_listener, 1) == 0 &&
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &size) == 0)
            m_port = ntohs(a.sin_port);
        // The listener is a blocking socket, but accept() is called only once the notifier reports
        // a waiting connection, so the shared thread isn't held up.
        m_accept = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
        connect(m_accept, &QSocketNotifier::activated, this, [this] {
            m_peer = ::accept(m_listener, nullptr, nullptr);
            m_read = new QSocketNotifier(m_peer, QSocketNotifier::Read, this);
            connect(m_read, &QSocketNotifier::activated, this, [this] { read(); });
        });
    }
    ~ScriptedControl() override
    {
        if (m_peer >= 0)
            ::close(m_peer);
        ::close(m_listener);
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // One "command params" entry for each message received, in order of arrival, including
    // commands that get no reply.
    QStringList commands;

private:
    void read()
    {
        char chunk[4096];
        // A read may end in the middle of a message or hold several; m_reader keeps the unfinished
        // part for the next read.
        const ssize_t n = ::recv(m_peer, chunk, sizeof chunk, 0);
        // After the other side closes, the socket stays readable, and the notifier would fire
        // without end if it weren't turned off.
        if (n <= 0) {
            m_read->setEnabled(false);
            return;
        }
        for (const QByteArray &m : m_reader.add(QByteArray(chunk, n))) {
            const QJsonObject o = QJsonDocument::fromJson(m).object();
            commands.append(o.value(QStringLiteral("command")).toString() + u' ' +
                            o.value(QStringLiteral("params")).toString());
            if (o.value(QStringLiteral("command")).toString() != QLatin1String("dial"))
                continue;
            QByteArray bytes;
            // Each piece is a copy, so filling in the token leaves the script itself unchanged.
            for (QByteArray piece : m_script) {
                // The token goes in before the framing, because the length prefix has to count the
                // final bytes.
                piece.replace("%TOKEN%", o.value(QStringLiteral("token")).toString().toUtf8());
                // Only the first character decides: "{not json" goes out well framed with bad JSON
                // inside, while "abc:{}" goes out raw and breaks the framing itself. The pieces
                // are joined and sent together, so the program may find them all in one read.
                bytes += piece.startsWith('{') || piece.startsWith('[') ? Netstring::encode(piece)
                                                                        : piece;
            }
            ::send(m_peer, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
            if (m_close) {
                // shutdown() lets the program see the end of the connection at once; the
                // descriptor itself is closed in the destructor.
                m_read->setEnabled(false);
                ::shutdown(m_peer, SHUT_RDWR);
            }
        }
    }

    QByteArrayList m_script;
    bool m_close;
    int m_listener = -1;
    int m_peer = -1;
    quint16 m_port = 0;
    QSocketNotifier *m_accept = nullptr;
    QSocketNotifier *m_read = nullptr;
    Netstring::Reader m_reader;
};

} // namespace

class tst_SipAnswers : public TestSuite
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QByteArrayList>("script");
        QTest::addColumn<bool>("closeAfter");
        QTest::addColumn<QString>("message");

        const QString lost = QStringLiteral("The connection to baresip was lost: ");
        QTest::newRow("refused dial") << QByteArrayList{"{\"response\":true,\"ok\":false,\"data\":"
                                                        "\"invalid uri\",\"token\":\"%TOKEN%\"}"}
                                      << false << "baresip could not dial: invalid uri.";
        // The newline and the escape character come out as one space, and the reason is cut to 80
        // characters: 17 for "486 Busy Here [2J", 62 of the 500 letters and the ellipsis. The full
        // stop belongs to the sentence around it.
        QTest::newRow("busy, with a reason no one should see whole")
            << QByteArrayList{callEvent("CALL_RINGING", ""),
                              callEvent("CALL_CLOSED",
                                        "486 Busy Here\\n\\u001b[2J" + QByteArray(500, 'A'))}
            << false
            << "The call ended: 486 Busy Here [2J" + QString(62, u'A') + QChar(0x2026) + u'.';
        // Were one of the earlier pieces taken for this call, the message would read "not ours" or
        // "incoming", or tell of a lost connection. Only the last event has the dialed peer, the
        // outgoing direction and a proper type.
        QTest::newRow("events of other calls and of the wrong type are passed over")
            << QByteArrayList{callEvent("CALL_CLOSED", "not ours", "sip:999@127.0.0.1", "outgoing",
                                        "c0"),
                              callEvent("CALL_CLOSED", "incoming", "sip:5551234@127.0.0.1:5062",
                                        "incoming", "c2"),
                              "{\"event\":true,\"class\":\"call\",\"type\":7,\"id\":[1]}",
                              "[\"not an object\"]",
                              "{not json",
                              callEvent("CALL_CLOSED", "No Answer")}
            << false << "The call ended: No Answer.";
        QTest::newRow("broken framing")
            << QByteArrayList{"abc:{}"} << false
            << lost + "baresip sent something other than its control messages.";
        // Only 4096 of the announced bytes follow and the connection stays open, so the refusal
        // has to come from the length alone; waiting for the rest would run into the dial's time
        // limit.
        QTest::newRow("a message past the limit")
            << QByteArrayList{"99999999:" + QByteArray(4096, 'x')} << false
            << lost + "baresip sent something other than its control messages.";
        QTest::newRow("the connection closes")
            << QByteArrayList() << true << lost + "baresip closed the connection.";
    }

    void answers()
    {
        QFETCH(QByteArrayList, script);
        QFETCH(bool, closeAfter);
        QFETCH(QString, message);
        // Built before the settings are written, since its port is known only once it listens.
        ScriptedControl control(script, closeAfter);
        WayRig through(QStringLiteral("sip"));
        through.set(QStringLiteral("Sip"), control.address());
        through.set(QStringLiteral("SipDomain"), QStringLiteral("127.0.0.1:5062"));
        ModemRig &rig = through.rig;
        FakeCallBox &box = through.box;

        QVERIFY2(rig.dial(QStringLiteral("555-1234"), 5000), "the dial was still waiting");
        QCOMPARE(rig.dialogs.messageTexts(), QStringList{message});
        // No call was established in any row, so the box for a call in progress must not have
        // opened.
        QVERIFY(box.opened.isEmpty());
        QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-1234"));
        // The hyphen is dropped and the SipDomain setting follows the number. value(0) gives an
        // empty string when no command came, so the comparison fails instead of reading past the
        // list.
        QCOMPARE(control.commands.value(0), QStringLiteral("dial sip:5551234@127.0.0.1:5062"));
    }
};

QTEST_MAIN(tst_SipAnswers)
#include "tst_sipanswers.moc"

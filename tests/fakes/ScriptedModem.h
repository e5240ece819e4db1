/*
 * A modem of our own on a pseudo-terminal, for tests that go through the real
 * serial port class. The program opens the terminal's device (point Ports/COM1
 * at devicePath()); the modem reads what it sends from the other side and
 * answers by script. Everything runs on the test's event loop: the modem
 * reads when the program's bytes arrive and sends when its turn comes, so a
 * dial that waits in the event loop meets it there.
 *
 * A reply may come in pieces. Each piece is sent only once the port has taken
 * the one before from the terminal, so the program reads them as separate
 * pieces, as it would from a slow modem.
 */
#pragma once

#include <QByteArrayList>
#include <QObject>
#include <QTimer>

#include <functional>

class QSocketNotifier;

class ScriptedModem : public QObject
{
    Q_OBJECT

public:
    ScriptedModem();
    ~ScriptedModem() override;

    bool isReady() const { return m_master >= 0; }
    QString devicePath() const { return m_devicePath; }
    // Every byte the program has sent so far, in order (what is waiting is read first).
    QByteArray received();

    // Once the bytes received so far contain trigger: sends the pieces, then runs the action.
    void whenReceived(const QByteArray &trigger, const QByteArrayList &pieces,
                      const std::function<void()> &action = {});
    // The same, each time the trigger arrives anew (the bytes before now do not count).
    void wheneverReceived(const QByteArray &trigger, const QByteArrayList &pieces,
                          const std::function<void()> &action = {});
    // Sends the pieces now, one after another.
    void send(const QByteArrayList &pieces);
    // True when every piece has been sent and taken by the port.
    bool delivered() const;
    // Streams size bytes of noise (no letters, so no answer in it) as fast as the terminal
    // takes them, then sends the pieces. What the terminal refuses waits for the port.
    void flood(qint64 size, const QByteArrayList &after = {});
    // How much of the flood the terminal has taken so far.
    qint64 flooded() const { return m_flooded; }
    // True when the flood is under way and the terminal has taken all it can hold, and
    // still does after the event loop has turned twice: the port has stopped reading.
    bool floodHeldUp();
    // The device disappears: the far side of the terminal is gone.
    void vanish();
    // The terminal is hung up under every program that has it open, as the
    // kernel does to a USB modem's device when it is pulled out. Needs root.
    bool hangUp();

signals:
    void bytesReceived();

private:
    struct Rule
    {
        QByteArray trigger;
        QByteArrayList pieces;
        std::function<void()> action;
        bool fired = false;
        bool repeats = false;
        qsizetype from = 0; // where the search for the next arrival begins
    };

    void readFromProgram();
    void writeFlood();
    bool terminalFull() const;
    void runRules();
    void sendNextPiece();
    bool waitingForPort() const;

    int m_master = -1;
    int m_slave = -1;
    QString m_devicePath;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_received;
    QList<Rule> m_rules;
    QByteArrayList m_queue;
    QTimer m_pace;
    QSocketNotifier *m_floodNotifier = nullptr;
    qint64 m_floodLeft = 0;
    qint64 m_flooded = 0;
    bool m_floodRefused = false;
    QByteArrayList m_afterFlood;
};

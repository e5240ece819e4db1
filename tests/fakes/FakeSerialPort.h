#pragma once

#include "services/SerialPort.h"

#include <QByteArrayList>

#include <functional>

// A port that records what is sent and hands out scripted pieces of input.
class FakeSerialPort : public SerialPort
{
public:
    bool open() override
    {
        ++opens;
        m_open = !refuseOpen;
        return m_open;
    }
    void discardInput() override
    {
        ++discards;
        pending.clear();
    }
    void output(const QByteArray &bytes) override
    {
        if (m_open)
            sent += bytes;
        outputs.append(bytes);
        if (onOutput)
            onOutput(bytes);
    }
    int inBufferCount() override { return pending.isEmpty() ? 0 : int(pending.first().size()); }
    QByteArray input() override { return pending.isEmpty() ? QByteArray() : pending.takeFirst(); }
    void close() override
    {
        ++closes;
        m_open = false;
    }
    bool isOpen() const override { return m_open; }

    bool refuseOpen = false;
    // Each piece is what one input() returns.
    QByteArrayList pending;
    QByteArray sent;
    QByteArrayList outputs;
    // Runs after each output, as the bytes are handed over.
    std::function<void(const QByteArray &)> onOutput;
    int opens = 0;
    int discards = 0;
    int closes = 0;

private:
    bool m_open = false;
};

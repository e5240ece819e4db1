#pragma once

#include "services/CallBox.h"

#include <QStringList>

// Records what the box showed and whether it is up; a test presses Hang Up with hangUp().
class FakeCallBox : public CallBox
{
public:
    void open(const QString &text) override
    {
        opened.append(text);
        isOpen = true;
        pressed = false;
    }
    bool hungUp() const override { return pressed; }
    void close() override
    {
        if (isOpen)
            ++closes;
        isOpen = false;
    }

    void hangUp()
    {
        pressed = true;
        isOpen = false;
    }

    QStringList opened;
    bool isOpen = false;
    bool pressed = false;
    int closes = 0;
};

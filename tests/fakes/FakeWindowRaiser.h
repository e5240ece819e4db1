#pragma once

#include "services/WindowRaiser.h"

#include <QList>

class QWidget;

// Records each raise: the window and the token it came with.
class FakeWindowRaiser : public WindowRaiser
{
public:
    struct Raise
    {
        QWidget *window;
        ActivationToken token;
    };

    void raise(QWidget &window, const ActivationToken &token) override
    {
        raises.append({&window, token});
    }

    QList<Raise> raises;
};

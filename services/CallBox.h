/*
 * The box that stays up while a call is kept on this computer: a text and a
 * Hang Up button. Unlike a message box it returns at once; the dialer's wait
 * looks at it on every pass, and closes it itself when the call ends at the
 * far end. The Qt implementation lives in platform/qt; the tests use a fake.
 */
#pragma once

#include <QString>

class CallBox
{
public:
    virtual ~CallBox() = default;
    virtual void open(const QString &text) = 0;
    // True once the user has pressed Hang Up or closed the box.
    virtual bool hungUp() const = 0;
    virtual void close() = 0;
};

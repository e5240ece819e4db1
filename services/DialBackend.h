/*
 * One way through to a telephone: the serial modem, a modem that the system's
 * modem service owns, the user's own phone, a SIP account. The dialer checks
 * the number, then drives whichever is chosen through these calls, on the
 * user-interface thread: dial() starts the call, and every pass of its wait
 * takes the news of the call with takeProgress() until the call is answered,
 * ends, or the user cancels it; finish() ends the attempt in every case.
 *
 * A backend never blocks for long: what comes from a bus or a socket arrives
 * through the event loop, and the dialer's wait wakes for it.
 */
#pragma once

#include <QString>
#include <QStringList>

struct DialProgress
{
    enum class Kind {
        None,     // nothing new
        Ringing,  // the far end is ringing
        Answered, // the far end answered, or the number reached the user's phone
        Ended,    // the call ended before or after the answer
    };
    Kind kind = Kind::None;
    // For Ended: the message that tells why, shown once the window is restored; empty when
    // the call simply ended (a hang-up at either end).
    QString message;
};

class DialBackend
{
public:
    virtual ~DialBackend() = default;

    // Starts a call to number, which has passed the dial rule. False when no call could be
    // started; failure() then holds the message to show.
    virtual bool dial(const QString &number) = 0;
    // The next news of the call since the last take, or Kind::None.
    virtual DialProgress takeProgress() = 0;
    // Cancel was pressed while dialing (the wait acts on it at its next pass).
    virtual void cancelClicked() = 0;
    // The wait acts on a cancel, or on Hang Up while the call is up.
    virtual void cancel() = 0;
    // The attempt is over, however it ended: let the line and everything held for it go.
    virtual void finish() = 0;

    virtual QString failure() const = 0;
    // Shown when a second dial is started while one is under way.
    virtual QString busyMessage() const = 0;
    // The box shown on the answer: for a call that goes on elsewhere (the handset, the
    // phone) it is the whole message; for a call kept here, the box with Hang Up.
    virtual QString answerText() const = 0;
    // Whether the backend learns when the far end answers: "Time Call" then starts at the
    // answer instead of at the dial.
    virtual bool knowsAnswer() const = 0;
    // Whether the call stays with this computer after the answer, to be hung up here.
    virtual bool keepsCall() const = 0;
};

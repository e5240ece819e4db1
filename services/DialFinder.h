/*
 * What the ways through a dial have found, for the Dialing window: the
 * modems of the system's modem service, the phones paired with KDE Connect,
 * the accounts of baresip. The program's implementation asks the engines
 * (on a bus or a socket, each question bounded to a few seconds); the tests
 * use a fake.
 */
#pragma once

#include <QList>
#include <QString>

struct FoundDevice
{
    // What the way's key takes to pick this one ([Dialing] Modem, Phone); empty for a line
    // that only tells something (an account, or why nothing was found).
    QString id;
    QString text; // one line, cut to a sane length
};

// The lines for what a way found, one for each item as lineOf makes it; with nothing found,
// the one line that tells why.
template <typename Item, typename LineOf>
QList<FoundDevice> foundLines(const QList<Item> &items, const QString &whyNone, LineOf lineOf)
{
    if (items.isEmpty())
        return {{QString(), whyNone}};
    QList<FoundDevice> lines;
    for (const Item &item : items)
        lines.append(lineOf(item));
    return lines;
}

class DialFinder
{
public:
    virtual ~DialFinder() = default;
    // For a way as [Dialing] Through names it: "modemmanager", "kdeconnect" or "sip".
    virtual QList<FoundDevice> find(const QString &way) = 0;
};

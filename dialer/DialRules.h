/*
 * The plain rules of dialing, shared by the dialer and the phone list: which
 * characters a phone number may hold, and the command that dials it.
 */
#pragma once

#include <QByteArray>
#include <QString>

// True when every character is a digit 0 to 9, "-", "(", ")" or a blank.
// The empty text passes; callers refuse it with their own message first.
bool isDialableNumber(const QString &number);

// "ATDT", the number exactly as typed, ";" and one carriage return.
QByteArray dialCommand(const QString &number);

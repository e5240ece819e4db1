/*
 * A desktop session of the benchmark's own in which the accessibility bridge
 * of a Qt program comes on, as it does for a user with a screen reader: a
 * private X server, a private session bus, the accessibility bus launcher on
 * it (which starts the accessibility bus and its registry) and the stand-in
 * screen reader (screen_reader_stand_in) listening to every event. Everything
 * is ended by its pid when the session goes.
 */
#pragma once

#include "PrivateBus.h"
#include "PrivateXServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

class ScreenReaderSession
{
public:
    ScreenReaderSession() = default;
    ~ScreenReaderSession();
    ScreenReaderSession(const ScreenReaderSession &) = delete;
    ScreenReaderSession &operator=(const ScreenReaderSession &) = delete;

    // False, with the reason, when a part cannot be started.
    bool start(const QString &readerProgram, QString *why);

    // What a program started in the session needs, added to the present environment.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_runtime;
    PrivateXServer m_x;
    std::unique_ptr<PrivateBus> m_bus;
    QProcess m_launcher;
    QProcess m_reader;
};

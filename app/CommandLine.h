/*
 * The program's command line:
 *
 *   zantorin                 the window (or, while it is open, that window to the front)
 *   zantorin tel:NUMBER      the link's number into the number box, ready to dial
 *   zantorin --dial NUMBER   the number into the number box, dialed at once
 *   zantorin --help | --version
 *
 * The line is read on the bare arguments before Qt starts, so that --help,
 * --version and a mistyped option answer in a terminal without a display. A
 * line with Qt's own options (-platform xcb, -style ...) is read again once
 * QApplication has taken those out.
 */
#pragma once

#include "services/AppRequest.h"

#include <QString>
#include <QStringList>

struct CommandLine
{
    enum class Outcome {
        Run,    // open the window, or hand the request to the running one
        Print,  // print text on standard output and end with status 0
        Fail,   // print text on standard error and end with status 1
        Reread, // it names Qt's own options: read it again once QApplication has taken them
    };

    Outcome outcome = Outcome::Run;
    QString text;
    AppRequest request; // for Run
};

// arguments[0] is the program itself. Once Qt has taken its options (qtOptionsTaken), an
// option left over is an error whatever its name.
CommandLine parseCommandLine(const QStringList &arguments, bool qtOptionsTaken = false);
QStringList rawArguments(int argc, const char *const *argv);
// Prints what a Print or Fail outcome says; returns the exit status.
int printCommandLineAnswer(const CommandLine &commandLine);

// An argument as it may be echoed to a terminal: control characters (an escape sequence, a
// carriage return that would hide the line) written as \xHH, and cut after longest characters.
QString printableArgument(const QString &argument, qsizetype longest = 40);

// The token of the launch that started this program, from its environment.
ActivationToken launchToken();

/*
 * Turns the bare argument list into one CommandLine value that tells the caller what to do next,
 * and prints the answer when the program is to end at once. rawArguments() supplies the list;
 * parseCommandLine() returns its verdict as a value instead of printing it. After a Reread the
 * caller parses again with qtOptionsTaken set and the list QApplication has left.
 * printCommandLineAnswer() then writes the text of a Print or Fail and supplies the exit status.
 * User text quoted in an error passes through printableArgument() first.
 */
#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString programName = QStringLiteral("zantorin");

// Both values go into one arg() call, so a "%1" inside why stays as it is; chained calls would
// substitute into it.
CommandLine failed(const QString &why)
{
    return {CommandLine::Outcome::Fail,
            QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(programName, why),
            {}};
}

} // namespace

// The limit counts UTF-16 units before escaping, so the result can be longer: each escaped unit
// grows to four characters. With longest at 40, 41 letters give the first 40 and "...".
QString printableArgument(const QString &argument, qsizetype longest)
{
    QString text;
    const QStringView shown = QStringView(argument).left(longest);
    for (const QChar c : shown) {
        const char16_t u = c.unicode();
        // Tab and newline are caught too, which keeps the echo on one line. 0x80 to 0x9f are the
        // C1 controls, which some terminals obey. Escape (0x1b) becomes \x1b.
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            text += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    if (argument.size() > longest)
        text += QStringLiteral("...");
    return text;
}

namespace {

// Qt names the program by the path it was started with, or by a placeholder before
// QApplication exists; the help names it as a user types it.
QString helpText(const QCommandLineParser &parser)
{
    QString text = parser.helpText();
    // Without the multiline option, ^ matches only at the very start of the text.
    static const QRegularExpression usage(QStringLiteral("^Usage: \\S+"));
    text.replace(usage, QStringLiteral("Usage: ") + programName);
    return text;
}

// The options QApplication takes out of the command line itself.
bool isQtOption(const QString &name)
{
    // Names stand without dashes, as unknownOptionNames() reports them.
    static const QStringList names = {
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"),
        QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"),   QStringLiteral("qwindowtitle"),
        QStringLiteral("reverse"),       QStringLiteral("session"),
        QStringLiteral("display"),       QStringLiteral("geometry"),
        QStringLiteral("name"),          QStringLiteral("title"),
        QStringLiteral("visual"),        QStringLiteral("ncols"),
        QStringLiteral("cmap"),          QStringLiteral("nograb"),
        QStringLiteral("dograb"),        QStringLiteral("style"),
        QStringLiteral("stylesheet"),    QStringLiteral("widgetcount"),
    };
    return names.contains(name);
}

} // namespace

// Parse errors come first, then help, then version, then the request. So "--help tel:1 tel:2"
// prints the help, although two links alone would fail.
CommandLine parseCommandLine(const QStringList &arguments, bool qtOptionsTaken)
{
    QCommandLineParser parser;
    // As Qt's own options are written: -platform is one option, not eight.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Clock, countdown timer, stopwatch, daily alarm and modem dialer in one "
                       "window.\nStarted while its window is open, it hands the link or the "
                       "number to that window and ends."));
    // Qt's own help and version options would offer a --help-all that needs QApplication.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption dial(QStringLiteral("dial"),
                                  QStringLiteral("Put NUMBER into the number box and dial it at "
                                                 "once."),
                                  QStringLiteral("NUMBER"));
    parser.addOption(dial);
    parser.addPositionalArgument(QStringLiteral("tel:NUMBER"),
                                 QStringLiteral("A phone number link: its number goes into the "
                                                "number box, ready to dial."),
                                 QStringLiteral("[tel:NUMBER]"));

    // parse() only reports a failure; process() would print it and end the program, leaving no
    // chance of a reread.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // One name that is not Qt's is enough to fail at once: "-style fusion" is reread, "-style
        // fusion --bogus" is not. With qtOptionsTaken set this branch is closed, so a second pass
        // cannot ask for a third.
        if (!qtOptionsTaken && !unknown.isEmpty() &&
            std::all_of(unknown.begin(), unknown.end(), isQtOption))
            return {CommandLine::Outcome::Reread, {}, {}};
        // No unknown name means another kind of error, such as --dial in last place without its
        // number; that falls through to Qt's text.
        if (!unknown.isEmpty()) {
            QStringList names;
            for (const QString &name : unknown)
                names.append(u'\'' + printableArgument(name) + u'\'');
            return failed(QStringLiteral("Unknown option%1 %2.")
                              .arg(unknown.size() > 1 ? QStringLiteral("s") : QString(),
                                   names.join(QStringLiteral(", "))));
        }
        // Qt's own words, which quote the option: a line's worth at most.
        return failed(printableArgument(parser.errorText(), 200));
    }
    if (parser.isSet(help))
        return {CommandLine::Outcome::Print, helpText(parser), {}};
    if (parser.isSet(version))
        return {CommandLine::Outcome::Print,
                QStringLiteral("Zantorin %1\n").arg(QStringLiteral(ZANTORIN_VERSION)),
                {}};

    const QStringList links = parser.positionalArguments();
    if (links.size() > 1)
        return failed(QStringLiteral("one link at a time, please."));
    if (parser.isSet(dial)) {
        if (!links.isEmpty())
            return failed(QStringLiteral("--dial and a link cannot go together."));
        // value() gives just the last of several numbers, so a repeated --dial is refused rather
        // than dialing one of them.
        if (parser.values(dial).size() > 1)
            return failed(QStringLiteral("--dial takes one number."));
        return {
            CommandLine::Outcome::Run, {}, {AppRequest::Kind::Dial, {}, parser.value(dial), {}}};
    }
    if (links.size() == 1)
        return {CommandLine::Outcome::Run, {}, {AppRequest::Kind::Open, links.first(), {}, {}}};
    return {};
}

// argv[0] is kept, since the parser skips the first entry as the program's name.
QStringList rawArguments(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int printCommandLineAnswer(const CommandLine &commandLine)
{
    const QByteArray text = commandLine.text.toLocal8Bit();
    const bool failure = commandLine.outcome == CommandLine::Outcome::Fail;
    std::FILE *const stream = failure ? stderr : stdout;
    // Output may sit in a buffer, so a full disk can show up only at the flush. The chain stops at
    // the first failing step, which leaves its errno for the message below.
    const bool written =
        std::fwrite(text.constData(), 1, size_t(text.size()), stream) == size_t(text.size()) &&
        std::fflush(stream) == 0 && !std::ferror(stream);
    if (failure)
        return 1;
    // Help that went nowhere (a full disk, a closed pipe) is no success.
    if (!written) {
        // Copied before the call, since preparing the other arguments may change errno.
        const int error = errno;
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", qPrintable(programName),
                     std::strerror(error));
        return 1;
    }
    return 0;
}

// The first variable is the Wayland token, the second the X11 startup id; an unset one gives an
// empty string.
ActivationToken launchToken()
{
    return {qEnvironmentVariable("XDG_ACTIVATION_TOKEN"),
            qEnvironmentVariable("DESKTOP_STARTUP_ID")};
}

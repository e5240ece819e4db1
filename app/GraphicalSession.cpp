/*
 * Works out whether this start has a display to open a window on, and words the line to print if
 * it has none. problem() runs the steps in order: requested() merges the environment with the
 * command line, missing() judges by the names alone, and unreachable() asks the displays and the
 * plugins through the functions in Probes. The first non-empty line ends the chain.
 */
#include "app/GraphicalSession.h"

#include "app/CommandLine.h"
#include "platform/windowing/DisplayProbe.h"

#include <QStringList>

namespace GraphicalSession {

// An empty platform skips the loop and is judged by the displays alone. One entry outside the two
// desktop families is enough to pass: "xcb;offscreen" gives an empty result even without a
// display.
QString missing(const QString &platform, const QString &display, const QString &waylandDisplay)
{
    // QT_QPA_PLATFORM may list fallbacks ("wayland;xcb") and options ("xcb:foo=bar").
    const QStringList wanted = platform.split(u';', Qt::SkipEmptyParts);
    for (const QString &entry : wanted) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (!name.startsWith(QLatin1String("xcb")) && !name.startsWith(QLatin1String("wayland")))
            return {};
    }
    if (!display.isEmpty() || !waylandDisplay.isEmpty())
        return {};
    return QStringLiteral("zantorin needs a graphical session: neither DISPLAY nor "
                          "WAYLAND_DISPLAY is set. Start it from a desktop.");
}

namespace {

QString quoted(const QString &name)
{
    return u'"' + printableArgument(name) + u'"';
}

// "XCB:foo=bar" gives "xcb"; the comparisons in unreachable() are case-sensitive and need the
// lower case.
QString platformName(const QString &entry)
{
    return entry.section(u':', 0, 0).trimmed().toLower();
}

} // namespace

Request requested(const QStringList &arguments)
{
    // Filled by position, so the order must follow the fields of Request.
    Request request{qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"), false,
                    qEnvironmentVariable("WAYLAND_DISPLAY"),
                    qEnvironmentVariable("XDG_RUNTIME_DIR")};
    // As the toolkit reads its options: one dash or two, the value in the next argument.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        // "--platform" loses one dash and then matches "-platform"; the ++i below steps over its
        // value. An option in last place has no value and is never looked at, and a repeated
        // option overwrites the earlier one.
        QString option = arguments.at(i);
        if (option == QLatin1String("--"))
            break;
        if (option.startsWith(QLatin1String("--")))
            option.remove(0, 1);
        if (option == QLatin1String("-platform")) {
            request.platform = arguments.at(++i);
        } else if (option == QLatin1String("-display")) {
            request.display = arguments.at(++i);
            request.displayFromOption = true;
        }
    }
    return request;
}

QString unreachable(const Request &request, const Probes &probes)
{
    const QString xName =
        request.displayFromOption ? QStringLiteral("-display") : QStringLiteral("DISPLAY");
    // wayland-0 is the name the Wayland client library itself falls back to.
    const QString wayland =
        request.waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : request.waylandDisplay;
    QString waylandWhy;
    // Wrapped in lambdas so that a display is asked only where its answer counts.
    const auto xAnswers = [&] { return probes.x11(request.display); };
    const auto waylandAnswers = [&] {
        return probes.wayland(wayland, request.runtimeDir, &waylandWhy);
    };
    const QString xLine = QStringLiteral("zantorin: cannot reach the X display %1 (%2); start "
                                         "it from a desktop, or name a display that runs.")
                              .arg(quoted(request.display), xName);
    // Built on demand, unlike xLine, because waylandAnswers() fills in waylandWhy; called before
    // it, the line would lack its reason.
    const auto waylandLine = [&] {
        return QStringLiteral("zantorin: cannot reach the Wayland display %1 (WAYLAND_DISPLAY): "
                              "%2; start it from a desktop.")
            .arg(quoted(wayland), waylandWhy);
    };

    QStringList wanted;
    for (const QString &entry : request.platform.split(u';', Qt::SkipEmptyParts)) {
        if (!platformName(entry).isEmpty())
            wanted.append(platformName(entry));
    }
    if (wanted.isEmpty()) {
        // The toolkit's own choice, X or Wayland by the session: either display will do.
        if (!request.display.isEmpty() && xAnswers())
            return {};
        if (!request.waylandDisplay.isEmpty() && waylandAnswers())
            return {};
        if (!request.display.isEmpty() && !request.waylandDisplay.isEmpty())
            return QStringLiteral("zantorin: cannot reach a display: neither the X display %1 "
                                  "(%2) nor the Wayland display %3 answers; start it from a "
                                  "desktop.")
                .arg(quoted(request.display), xName, quoted(wayland));
        if (!request.display.isEmpty())
            return xLine;
        // With neither name set no display was asked, so there is nothing to report.
        return request.waylandDisplay.isEmpty() ? QString() : waylandLine();
    }

    // platformFile may be left unset, and calling an empty std::function throws.
    const auto hasFile = [&probes](const QString &name) {
        return probes.platformFile && probes.platformFile(name);
    };
    QStringList known;
    for (const QString &name : std::as_const(wanted)) {
        if (hasFile(name))
            known.append(name);
    }
    QStringList installed;
    // For "foo;xcb" with only xcb found by file, the keys are read as well. known is then rebuilt
    // from wanted, which keeps the user's order, and foo drops out unless a key lists it.
    if (known.size() < wanted.size()) {
        installed = probes.platformKeys();
        // An empty listing proves nothing about the names, so no verdict is given.
        if (installed.isEmpty())
            return {};
        known.clear();
        for (const QString &name : std::as_const(wanted)) {
            if (hasFile(name) || installed.contains(name))
                known.append(name);
        }
    }
    // installed has entries here, since known can be empty only after the keys were read.
    if (known.isEmpty()) {
        QStringList names;
        for (const QString &name : std::as_const(wanted))
            names.append(quoted(name));
        return QStringLiteral("zantorin: no display platform %1 is installed; installed are: %2.")
            .arg(names.join(QStringLiteral(" or ")), installed.join(QStringLiteral(", ")));
    }
    // The toolkit tries them in order and takes the first that starts.
    QString firstLine;
    // A platform that is neither xcb nor wayland leaves line empty and ends the search as usable.
    // For "wayland;xcb" with neither answering, the Wayland line is returned, being the first
    // choice.
    for (const QString &name : std::as_const(known)) {
        QString line;
        if (name.startsWith(QLatin1String("xcb")))
            line = xAnswers() ? QString() : xLine;
        else if (name.startsWith(QLatin1String("wayland")))
            line = waylandAnswers() ? QString() : waylandLine();
        if (line.isEmpty())
            return {};
        if (firstLine.isEmpty())
            firstLine = line;
    }
    return firstLine;
}

QString problem(const QStringList &arguments)
{
    const Request request = requested(arguments);
    // Done first, so that a start with no display named gets the plain message and no probe runs.
    const QString none = missing(request.platform, request.display, request.waylandDisplay);
    if (!none.isEmpty())
        return none;
    return unreachable(request, {DisplayProbe::x11Answers, DisplayProbe::waylandAnswers,
                                 DisplayProbe::platformKeys, DisplayProbe::platformFile});
}

} // namespace GraphicalSession

/*
 * Preloaded into the real program by tst_startorder (LD_PRELOAD): it writes
 * one line to the file ZANTORIN_PROBE_LOG names for each setlocale() that
 * sets a locale ("setlocale <category> <locale>") and for each thread the
 * program starts ("thread"), in the order they happen. With ZANTORIN_PROBE_FAIL
 * set, the main window's base constructor throws std::bad_alloc, as it would
 * when memory runs out.
 */
#include <QFlags>
#include <QtGlobal>
#include <qnamespace.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <unistd.h>

class QWidget;

namespace {

template <typename Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// One write a line, so that lines from different threads never mix.
void logLine(const char *text)
{
    const char *path = std::getenv("ZANTORIN_PROBE_LOG");
    if (!path)
        return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const ssize_t written = write(fd, text, std::strlen(text));
    Q_UNUSED(written);
    close(fd);
}

} // namespace

extern "C" {

char *setlocale(int category, const char *locale) noexcept
{
    static const auto real = next<char *(*)(int, const char *)>("setlocale");
    if (locale) {
        char line[256];
        std::snprintf(line, sizeof line, "setlocale %d %.200s\n", category, locale);
        logLine(line);
    }
    return real(category, locale);
}

int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*start)(void *),
                   void *argument) noexcept
{
    static const auto real =
        next<int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *)>(
            "pthread_create");
    logLine("thread\n");
    return real(thread, attributes, start, argument);
}

// QMainWindow::QMainWindow(QWidget *, Qt::WindowFlags), as a base of the program's window.
void _ZN11QMainWindowC2EP7QWidget6QFlagsIN2Qt10WindowTypeEE(void *self, QWidget *parent,
                                                            QFlags<Qt::WindowType> flags)
{
    if (std::getenv("ZANTORIN_PROBE_FAIL"))
        throw std::bad_alloc();
    // Qt Widgets comes with the window's module, which is not loaded into the global scope.
    static const auto real = reinterpret_cast<void (*)(void *, QWidget *, QFlags<Qt::WindowType>)>(
        dlsym(dlopen("libQt6Widgets.so.6", RTLD_NOW | RTLD_NOLOAD),
              "_ZN11QMainWindowC2EP7QWidget6QFlagsIN2Qt10WindowTypeEE"));
    real(self, parent, flags);
}
}

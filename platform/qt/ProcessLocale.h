/*
 * The process's C locale, taken from the environment (LANG, LC_*) once, at
 * the head of main() while the program has no other thread. Qt's application
 * object would otherwise set it in its constructor; by then the bus's and the
 * font library's threads may run, and setlocale() beside running threads is a
 * data race. Qt sets it only once per process, so its own call then does
 * nothing.
 */
#pragma once

void setProcessLocale();

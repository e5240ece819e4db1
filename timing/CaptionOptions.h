/*
 * The caption option: what the main window's caption shows. The five items of
 * the "Change Title Display" menu set it and keep one check mark among
 * themselves; the clock tick writes the caption from it once a second, and the
 * start-up and quit code restore and save it.
 */
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

// The five items of the "Change Title Display" menu.
struct CaptionOptionControls
{
    QAction *Ptime;
    QAction *Sw;
    QAction *AT;
    QAction *Tmer;
    QAction *title;
};

class CaptionOptions
{
public:
    explicit CaptionOptions(const CaptionOptionControls &controls);

    void Ptime_Click(); // present time, 1
    void Tmer_Click();  // countdown, 2
    void Sw_Click();    // stopwatch, 3
    void AT_Click();    // alarm time, 4
    void title_Click(); // fixed title, 5

    // Marks the item that belongs to the option, removing no other mark.
    void markCurrent();

    int opt = 0;

private:
    void choose(int option);

    CaptionOptionControls m_controls;
};

/*
 * What a press on a notice's button does, the same for every notifier: the
 * button's own action, or, for a button that runs nothing, what a click on
 * the notice itself does.
 */
#pragma once

#include "services/Notifier.h"

#include <functional>

inline void pressNoticeButton(const Notifier::Action &button, const std::function<void()> &click)
{
    // A copy: the action may withdraw the notice, and with it the button.
    const std::function<void()> run = button.run;
    if (run)
        run();
    else
        click();
}

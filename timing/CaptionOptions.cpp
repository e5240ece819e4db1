/*
 * Holds the chosen caption option and keeps the check marks of the menu in step with it. The click
 * handlers each pass a fixed number to choose, which stores it and rewrites the marks; markCurrent
 * works from an opt already set elsewhere.
 */
#include "timing/CaptionOptions.h"

#include <QAction>

#include <array>
#include <utility>

namespace {

// The items in the order their marks are set, with the option each stands for.
std::array<std::pair<QAction *, int>, 5> items(const CaptionOptionControls &controls)
{
    return {{{controls.Ptime, 1},
             {controls.Sw, 3},
             {controls.AT, 4},
             {controls.Tmer, 2},
             {controls.title, 5}}};
}

} // namespace

CaptionOptions::CaptionOptions(const CaptionOptionControls &controls)
    : m_controls(controls)
{}

void CaptionOptions::Ptime_Click()
{
    choose(1);
}

void CaptionOptions::Tmer_Click()
{
    choose(2);
}

void CaptionOptions::Sw_Click()
{
    choose(3);
}

void CaptionOptions::AT_Click()
{
    choose(4);
}

void CaptionOptions::title_Click()
{
    choose(5);
}

void CaptionOptions::markCurrent()
{
    for (const auto &[action, option] : items(m_controls)) {
        // An opt outside 1 to 5, such as the initial 0, matches no item.
        if (option == opt)
            action->setChecked(true);
    }
}

void CaptionOptions::choose(int option)
{
    opt = option;
    for (const auto &[action, itemOption] : items(m_controls))
        action->setChecked(itemOption == option);
}

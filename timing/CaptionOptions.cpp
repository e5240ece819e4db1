#include "timing/CaptionOptions.h"

#include "shell/MainForm.h"

#include <QAction>

#include <array>
#include <utility>

namespace {

// The items in the order their marks are set, with the option each stands for.
std::array<std::pair<QAction *, int>, 5> items(const MainForm &form)
{
    return {{{form.Ptime, 1}, {form.Sw, 3}, {form.AT, 4}, {form.Tmer, 2}, {form.title, 5}}};
}

} // namespace

CaptionOptions::CaptionOptions(MainForm &form)
    : m_form(form)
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
    for (const auto &[action, option] : items(m_form)) {
        if (option == opt)
            action->setChecked(true);
    }
}

void CaptionOptions::choose(int option)
{
    opt = option;
    for (const auto &[action, itemOption] : items(m_form))
        action->setChecked(itemOption == option);
}

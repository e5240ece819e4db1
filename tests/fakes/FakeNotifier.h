#pragma once

#include "services/NoticeButton.h"
#include "services/Notifier.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Keeps the notices that are showing with their buttons, and counts posts and withdrawals.
// press() and click() do what the user's clicks on a notice would.
class FakeNotifier : public Notifier
{
public:
    void post(Notice notice, const QString &summary, const QString &body,
              const QList<Action> &actions) override
    {
        showing.insert(notice, summary + QLatin1Char('\n') + body);
        m_actions.insert(notice, actions);
        ++posts;
    }
    void withdraw(Notice notice) override
    {
        m_actions.remove(notice);
        if (showing.remove(notice))
            ++withdrawals;
    }
    void setClickHandler(ClickHandler handler) override { m_click = std::move(handler); }

    // The labels of the buttons of a notice that is showing.
    QStringList buttons(Notice notice) const
    {
        QStringList labels;
        for (const Action &action : m_actions.value(notice))
            labels << action.label;
        return labels;
    }
    // Presses the button of that label on a showing notice; false if there is none.
    bool press(Notice notice, const QString &label)
    {
        for (const Action &action : m_actions.value(notice)) {
            if (action.label == label) {
                pressNoticeButton(action, [this] { click(); });
                return true;
            }
        }
        return false;
    }
    void click(const ActivationToken &token = {})
    {
        if (m_click)
            m_click(token);
    }

    QMap<Notice, QString> showing;
    int posts = 0;
    int withdrawals = 0;

private:
    QMap<Notice, QList<Action>> m_actions;
    ClickHandler m_click;
};

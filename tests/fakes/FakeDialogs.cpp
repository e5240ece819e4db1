/*
 * Each box is recorded first, then whileShowing runs with the depth raised, and only then is an
 * answer taken. Code run inside a box can therefore still script its answer, and a box nested in
 * it takes from the front of the list before it does.
 */
#include "FakeDialogs.h"

#include "services/AppTitle.h"

int FakeDialogs::messageBox(const QString &text, int style, const QString &title)
{
    shown.append({Shown::Message, text, style, effectiveTitle(title), {}});
    // An index, since a nested box appends to shown and could move its entries.
    m_openMessages.append(shown.size() - 1);
    ++m_depth;
    if (whileShowing)
        whileShowing();
    --m_depth;
    m_openMessages.removeLast();
    return messageAnswers.isEmpty() ? IdOk : messageAnswers.takeFirst();
}

QString FakeDialogs::inputBox(const QString &prompt, const QString &title,
                              const QString &defaultText)
{
    shown.append({Shown::Input, prompt, 0, effectiveTitle(title), defaultText});
    ++m_depth;
    if (whileShowing)
        whileShowing();
    --m_depth;
    return inputAnswers.isEmpty() ? defaultText : inputAnswers.takeFirst();
}

void FakeDialogs::whenNoModal(std::function<void()> call)
{
    // Queued even when nothing is open, so calls held earlier run before this one.
    heldCalls.append(std::move(call));
    if (!isModalOpen())
        runHeldCalls();
}

void FakeDialogs::runHeldCalls()
{
    // Each call leaves the list before it runs, so a nested run cannot repeat it.
    while (!isModalOpen() && !heldCalls.isEmpty())
        heldCalls.takeFirst()();
}

void FakeDialogs::retextMessageBox(const QString &text)
{
    if (!m_openMessages.isEmpty())
        shown[m_openMessages.last()].text = text;
}

int FakeDialogs::messageCount() const
{
    return int(std::count_if(shown.begin(), shown.end(),
                             [](const Shown &s) { return s.kind == Shown::Message; }));
}

QStringList FakeDialogs::messageTexts() const
{
    QStringList texts;
    for (const Shown &s : shown) {
        if (s.kind == Shown::Message)
            texts.append(s.text);
    }
    return texts;
}

QStringList FakeDialogs::texts() const
{
    QStringList texts;
    for (const Shown &s : shown)
        texts.append(s.text);
    return texts;
}

#include "FakeDialogs.h"

#include "services/AppTitle.h"

int FakeDialogs::messageBox(const QString &text, int style, const QString &title)
{
    shown.append({Shown::Message, text, style, effectiveTitle(title), {}});
    if (whileShowing)
        whileShowing();
    return messageAnswers.isEmpty() ? IdOk : messageAnswers.takeFirst();
}

QString FakeDialogs::inputBox(const QString &prompt, const QString &title,
                              const QString &defaultText)
{
    shown.append({Shown::Input, prompt, 0, effectiveTitle(title), defaultText});
    if (whileShowing)
        whileShowing();
    return inputAnswers.isEmpty() ? defaultText : inputAnswers.takeFirst();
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

#include "platform/qt/QtDialogService.h"

#include "services/AppTitle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// Left to itself, QMessageBox makes the lone "No" of a Yes/No box its escape button, so
// Esc and the close box would answer No. A Yes/No question must be answered with a
// button, so this box can be told to refuse both ways out.
class ButtonsOnlyMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    // Before the box is shown: the window system is asked for a title bar without a close box.
    void refuseEscapeAndClose()
    {
        m_buttonsOnly = true;
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_buttonsOnly && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent *event) override
    {
        if (m_buttonsOnly) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool m_buttonsOnly = false;
};

struct ButtonSpec
{
    QMessageBox::StandardButton button;
    int answer;
    const char *objectName;
};

const ButtonSpec okSpec{QMessageBox::Ok, IdOk, "okButton"};
const ButtonSpec cancelSpec{QMessageBox::Cancel, IdCancel, "cancelButton"};
const ButtonSpec yesSpec{QMessageBox::Yes, IdYes, "yesButton"};
const ButtonSpec noSpec{QMessageBox::No, IdNo, "noButton"};

constexpr int buttonSetMask = 0x0F;

// The buttons of a set in their order; the first is the default button. Bits beyond
// the button set and the icon flag are ignored, and an unknown set shows OK alone.
QList<ButtonSpec> buttonsForStyle(int style)
{
    switch (style & buttonSetMask) {
    case MbOkCancel:
        return {okSpec, cancelSpec};
    case MbYesNoCancel:
        return {yesSpec, noSpec, cancelSpec};
    case MbYesNo:
        return {yesSpec, noSpec};
    default:
        return {okSpec};
    }
}

// What Esc and the close box answer: Cancel where there is one, else OK where OK
// stands alone. A Yes/No box has no such way out.
std::optional<ButtonSpec> escapeButton(const QList<ButtonSpec> &buttons)
{
    for (const ButtonSpec &entry : buttons) {
        if (entry.answer == IdCancel)
            return entry;
    }
    if (buttons.size() == 1)
        return buttons.constFirst();
    return std::nullopt;
}

// Labels break lines only at LF; handlers build their texts with CR LF, and a
// lone CR or the reversed pair must not show as a stray glyph either.
QString normalizedLineBreaks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            const QChar partner = c == u'\r' ? u'\n' : u'\r';
            if (i + 1 < text.size() && text.at(i + 1) == partner)
                ++i;
            result.append(u'\n');
        } else {
            result.append(c);
        }
    }
    return result;
}

// A box asked from a modal dialog belongs to that dialog, so it opens over it.
QWidget *ownerFor(QWidget *fallback)
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal ? modal : fallback;
}

} // namespace

QtDialogService::QtDialogService(QWidget *parent)
    : m_parent(parent)
{
    m_heldCallsTimer.setInterval(100);
    QObject::connect(&m_heldCallsTimer, &QTimer::timeout, [this] { runHeldCalls(); });
}

bool QtDialogService::isModalOpen() const
{
    return m_depth > 0 || QApplication::activeModalWidget() != nullptr;
}

void QtDialogService::whenNoModal(std::function<void()> call)
{
    m_heldCalls.append(std::move(call));
    m_heldCallsTimer.start();
    if (!isModalOpen())
        QTimer::singleShot(0, &m_heldCallsTimer, [this] { runHeldCalls(); });
}

// Each call may open a box of its own; those behind it wait for that one in turn.
void QtDialogService::runHeldCalls()
{
    while (!isModalOpen() && !m_heldCalls.isEmpty())
        m_heldCalls.takeFirst()();
    if (m_heldCalls.isEmpty())
        m_heldCallsTimer.stop();
}

void QtDialogService::retextMessageBox(const QString &text)
{
    while (!m_openMessages.isEmpty() && !m_openMessages.constLast())
        m_openMessages.removeLast();
    if (!m_openMessages.isEmpty())
        m_openMessages.constLast()->setText(normalizedLineBreaks(text));
}

int QtDialogService::messageBox(const QString &text, int style, const QString &title)
{
    const QList<ButtonSpec> buttons = buttonsForStyle(style);
    const std::optional<ButtonSpec> escape = escapeButton(buttons);
    // A box that ends without a choice (the program ending under it) answers as Esc
    // would; a Yes/No box then gives its default button.
    const int unanswered = escape ? escape->answer : buttons.constFirst().answer;

    // On the heap and guarded: should the parent die while the box waits, it takes the box along.
    QPointer<ButtonsOnlyMessageBox> box = new ButtonsOnlyMessageBox(ownerFor(m_parent));
    box->setObjectName(QStringLiteral("messageBox"));
    box->setWindowTitle(effectiveTitle(title));
    box->setTextFormat(Qt::PlainText);
    box->setText(normalizedLineBreaks(text));
    box->setIcon((style & MbIconInformation) ? QMessageBox::Information : QMessageBox::NoIcon);

    QMessageBox::StandardButtons standardButtons;
    for (const ButtonSpec &entry : buttons)
        standardButtons |= entry.button;
    box->setStandardButtons(standardButtons);
    for (const ButtonSpec &entry : buttons)
        box->button(entry.button)->setObjectName(QLatin1String(entry.objectName));
    box->setDefaultButton(buttons.constFirst().button);
    if (escape)
        box->setEscapeButton(escape->button);
    else
        box->refuseEscapeAndClose();

    ++m_depth;
    m_openMessages.append(QPointer<QMessageBox>(box.data()));
    box->exec();
    m_openMessages.removeOne(QPointer<QMessageBox>(box.data()));
    --m_depth;
    if (!m_heldCalls.isEmpty())
        QTimer::singleShot(0, &m_heldCallsTimer, [this] { runHeldCalls(); });
    if (!box)
        return unanswered;
    const QMessageBox::StandardButton clicked = box->standardButton(box->clickedButton());
    delete box.data();
    for (const ButtonSpec &entry : buttons) {
        if (entry.button == clicked)
            return entry.answer;
    }
    return unanswered;
}

QString QtDialogService::inputBox(const QString &prompt, const QString &title,
                                  const QString &defaultText)
{
    QPointer<QDialog> dialog = new QDialog(ownerFor(m_parent));
    dialog->setObjectName(QStringLiteral("inputBox"));
    dialog->setWindowTitle(effectiveTitle(title));

    auto *label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("promptLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(normalizedLineBreaks(prompt));

    auto *edit = new QLineEdit(dialog);
    edit->setObjectName(QStringLiteral("inputEdit"));
    // A screen reader names the field by its prompt, on one line.
    edit->setAccessibleName(normalizedLineBreaks(prompt).simplified());
    label->setBuddy(edit);
    edit->setText(defaultText);
    edit->selectAll();

    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton *ok = buttonBox->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    buttonBox->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttonBox);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40);
    edit->setFocus();

    // Esc and the close box reject, so they answer like Cancel.
    ++m_depth;
    const int result = dialog->exec();
    --m_depth;
    if (!m_heldCalls.isEmpty())
        QTimer::singleShot(0, &m_heldCallsTimer, [this] { runHeldCalls(); });
    if (!dialog)
        return {};
    const QString answer = result == QDialog::Accepted ? edit->text() : QString();
    delete dialog.data();
    return answer;
}

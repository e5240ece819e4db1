/*
 * The box with Hang Up as a real window over the main window: modal to it,
 * shown without waiting, so the dialer's wait goes on while it is up. Its
 * widgets are named "callBox" and "hangUpButton" for tests and screen readers.
 */
#pragma once

#include "services/CallBox.h"

#include <QPointer>
#include <QWidget>

class QMessageBox;

class QtCallBox : public CallBox
{
public:
    explicit QtCallBox(QWidget *parent = nullptr);
    ~QtCallBox() override;

    void setParentWidget(QWidget *parent) { m_parent = parent; }

    void open(const QString &text) override;
    bool hungUp() const override { return m_hungUp; }
    void close() override;

private:
    QPointer<QWidget> m_parent;
    QPointer<QMessageBox> m_box;
    bool m_hungUp = false;
};

/*
 * The Dialing window: port 1's device, with a check of the modem behind it,
 * and the region and international prefix that numbers beginning with "+"
 * are dialed by. The main window opens it modal from Change Settings; it is
 * laid out by DialingForm and does what DialingSetup says. OK saves what
 * changed and closes; Cancel, Esc and the close box close it, changing
 * nothing. Enter presses no button.
 */
#pragma once

#include "dialer/DialThroughForm.h"
#include "dialer/DialThroughSetup.h"
#include "dialer/DialingForm.h"
#include "dialer/DialingSetup.h"

#include <QDialog>

class DialingWindow : public QDialog
{
    Q_OBJECT

public:
    DialingWindow(const DialingServices &services, QWidget *parent = nullptr,
                  const QLocale &locale = QLocale(),
                  int checkLimitMs = DialingSetup::defaultCheckLimitMs);

    DialingForm &form() { return m_form; }
    DialingSetup &setup() { return *m_setup; }
    DialThroughForm &throughForm() { return m_through; }
    DialThroughSetup &throughSetup() { return *m_throughSetup; }

private:
    void addThroughSection(const DialingServices &services);

    DialingForm m_form;
    std::unique_ptr<DialingSetup> m_setup;
    DialThroughForm m_through;
    std::unique_ptr<DialThroughSetup> m_throughSetup;
};

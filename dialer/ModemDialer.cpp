#include "dialer/ModemDialer.h"

ModemDialer::ModemDialer(const Services &services, const DialerControls &controls,
                         StopwatchTimer &stopwatch)
    : m_services(services)
    , m_controls(controls)
    , m_stopwatch(stopwatch)
{}

void ModemDialer::DialB() {}

void ModemDialer::DialButton_Click()
{
    DialB();
}

void ModemDialer::CancelButton_Click() {}

void ModemDialer::endOfProgram() {}

void ModemDialer::Dialproc(const QString &) {}

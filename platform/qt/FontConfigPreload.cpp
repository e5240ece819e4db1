/*
 * Runs FcInit() on a thread started by the constructor; wait() joins it.
 */
#include "platform/qt/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

FontConfigPreload::FontConfigPreload()
    : m_thread([] { FcInit(); })
{}

void FontConfigPreload::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

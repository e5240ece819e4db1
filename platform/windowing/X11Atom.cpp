/*
 * Each call waits for a server round trip, so callers may want to keep the atom. The reply is
 * malloc'ed and freed here.
 */
#include "platform/windowing/X11Atom.h"

#include <QtGlobal>

#include <cstdlib>
#include <cstring>

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

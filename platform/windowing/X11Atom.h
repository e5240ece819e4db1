/*
 * An X11 atom by its name, interned on the connection given; XCB_ATOM_NONE
 * when the server does not answer.
 */
#pragma once

#include <xcb/xcb.h>

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name);

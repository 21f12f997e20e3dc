#include <X11/Xlib.h>
#include <unistd.h>

#include "platform/desk_gl.h"

// Xlib's own handler calls exit(), whose handlers (SDL_Quit among them) then talk to the dead
// connection: classic SDL 1.2 crashes there and sdl12-compat hangs. Nothing is left to restore on
// a server that has gone, so the run simply ends.
static int endWithServer(Display*) {
    _exit(0);
}

void endRunWithDeskServer() {
    XSetIOErrorHandler(endWithServer);
}

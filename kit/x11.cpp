// Error handling towards the X server. Xlib's default handlers end the process on any
// protocol error and on a lost connection; the kit must survive both: a window destroyed
// from outside leaves requests that fail, and a server that goes away must end the window
// loop as a close request, not the program. A lost connection jumps back to the innermost
// guarded call; outside one it ends the process with a line on standard error.
#include "kit/x11.h"

#include <csetjmp>
#include <cstdlib>

#include <X11/Xlib.h>

#include "host/host.h"

namespace kit::x11 {

namespace {

std::jmp_buf* armed = nullptr;
int error_code = 0;
bool installed = false;

int note_protocol_error(Display*, XErrorEvent* event) {
    error_code = event->error_code;
    return 0;
}

int connection_lost(Display*) {
    if (armed != nullptr) {
        std::jmp_buf* target = armed;
        armed = nullptr;
        std::longjmp(*target, 1);
    }
    host::write_to_standard_error("Graphics Window: the connection to the display was lost.\n");
    std::_Exit(1);
}

}  // namespace

void install_error_handlers() {
    if (installed) return;
    installed = true;
    XSetErrorHandler(note_protocol_error);
    XSetIOErrorHandler(connection_lost);
}

bool guarded(void (*body)(void*), void* context) {
    std::jmp_buf jump;
    std::jmp_buf* outer = armed;
    if (setjmp(jump) != 0) {
        armed = outer;
        return false;
    }
    armed = &jump;
    body(context);
    armed = outer;
    return true;
}

void forget_errors() { error_code = 0; }

int last_error() { return error_code; }

}  // namespace kit::x11

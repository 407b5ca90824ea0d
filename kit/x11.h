// The kit's dealings with the X server that the window and the message box share: error
// handlers that never end the process, and a guard that turns a lost server connection
// into a plain "false" instead of Xlib's exit.
#pragma once

namespace kit::x11 {

// Installs, once per process, a protocol error handler that notes the error and returns
// (a window destroyed from outside makes its cleanup fail harmlessly) and a handler for a
// lost connection that returns to the innermost `guarded` call.
void install_error_handlers();

// Runs `body(context)`; false when the connection to the X server was lost meanwhile.
// The body must hold only plain data (no objects with destructors) while it calls Xlib.
bool guarded(void (*body)(void*), void* context);

// The code of the last protocol error since `forget_errors`, 0 for none.
void forget_errors();
int last_error();

}  // namespace kit::x11

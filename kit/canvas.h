// Where the kit's drawing operations land: the screen canvas (the window's back buffer or
// an off-screen picture) and, while a printed copy is in progress, its page's elements.
//
// The drawing operations keep their state in one `DrawingState` and hand every element
// to the screen and to the page in progress. The window and the off-screen picture attach their canvas
// as the screen while they live.
#pragma once

#include <cairo.h>

#include "kit/picture.h"

namespace kit {

struct Canvas {
    cairo_t* cr = nullptr;
    double width = 0;
    double height = 0;
    bool dirty = false;  // drawn on since it was last shown
};

// Makes `canvas` the screen and returns the one it replaces.
Canvas* attach_screen(Canvas* canvas);
// Puts `previous` back as the screen when `canvas` is still the screen.
void detach_screen(Canvas* canvas, Canvas* previous);

DrawingState& drawing_state();
// What a newly opened drawing surface starts with: black, solid lines.
void start_new_surface();

// The printed copy's bookkeeping: started by `igrhardcopy`, ended (and sent on its way to
// the printer) by the next call or by `windowclose`; the number of copies started since
// the process began.
bool printed_copy_in_progress();
int printed_copies_started();
void end_printed_copy();

}  // namespace kit

// The kit's own modal message box on X11: a caption, an icon, lines of text and one OK
// button. The failure report of the window builds ("Run-time error", information icon)
// and the kit's "Graphics Window" box (error icon) both use it.
#pragma once

#include <string>
#include <vector>

#include <cairo.h>

namespace kit {

enum class BoxIcon { information, error };

// Where the parts of a box lie, in pixels from its top left corner.
struct BoxLayout {
    int width = 0, height = 0;
    double text_left = 0, text_top = 0, line_height = 0, ascent = 0;
    double icon_left = 0, icon_top = 0;
    double button_left = 0, button_top = 0, button_width = 0, button_height = 0;
    bool in_button(double x, double y) const;
};

BoxLayout lay_out_message_box(const std::vector<std::string>& lines);
void draw_message_box(cairo_t* cr, const BoxLayout& layout, const std::vector<std::string>& lines,
                      BoxIcon icon);

// Shows the box centred on the screen, takes the keyboard focus and waits until OK is
// chosen (click, Return, Enter, space, Escape) or the box is asked to close. False when no
// display can be reached: nothing was shown.
bool show_message_box(const std::string& title, const std::vector<std::string>& lines,
                      BoxIcon icon);

}  // namespace kit

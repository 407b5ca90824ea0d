// The Gibbs-energy/composition diagram of ideal: `grafica1` shows it in a window of its
// own until the user closes it (redrawing on every repaint and resize, printing the first
// drawing when asked), and `drawgraph` draws it through the graphics kit.
#pragma once

#include <cstdint>

namespace ideal {

// Shows the diagram and returns when the user has closed the window. Each argument names
// the caller's variable: the drawing writes `ytmin`, `ytmax`, `ymaxg`, `yming` and
// yvert[0]; `ihcopy` is set to 0 before every redraw.
void grafica1(float& ytmin, float& ytmax, std::int32_t& ihcopy, const char (&titulo)[70],
              const float (&xx)[101], const float (&gx)[101], float& ymaxg, float& yming,
              const float (&grline)[3], const float (&xline)[3], const float (&gtan)[3], float (&yvert)[2]);

// Draws the whole diagram anew at the window's current size (and, when `ihcopy` is not 0,
// makes the printed copy of this drawing).
void drawgraph(float& ytmin, float& ytmax, std::int32_t& ihcopy, std::int32_t npts, const char (&titulo)[70],
               const float (&xx)[101], const float (&gx)[101], float& ymaxg, float& yming,
               const float (&grline)[3], const float (&xline)[3], const float (&gtan)[3], float (&yvert)[2]);

}  // namespace ideal

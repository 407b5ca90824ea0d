// Temporary stand-in for the diagram window while it is built elsewhere: opens the window
// with its caption, waits for the close request and closes it. Not to be landed.
#include "ideal/graph.h"

#include <string>

#include "kit/kit.h"

namespace ideal {

void grafica1(float& ytmin, float& ytmax, std::int32_t& ihcopy, const char (&titulo)[70],
              const float (&xx)[101], const float (&gx)[101], float& ymaxg, float& yming,
              const float (&grline)[3], const float (&xline)[3], const float (&gtan)[3], float (&yvert)[2]) {
    kit::winitialise(" ");
    kit::WindowStyle style{7, -1, -1, -1, -1, 0,
                           "GRAFICA DE ENERGIA LIBRE DE GIBBS-COMPOSICION" + std::string(15, ' ') + "Z*O*V*" +
                               std::string(14, ' ')};
    kit::windowopen(style);
    std::int32_t npts = 101, itype = 0;
    kit::WindowMessage message;
    drawgraph(ytmin, ytmax, ihcopy, npts, titulo, xx, gx, ymaxg, yming, grline, xline, gtan, yvert);
    for (;;) {
        kit::wmessage(itype, message);
        if (itype == 9) break;
        if (itype == 7 || itype == 8) ihcopy = 0;
    }
    kit::windowclose();
}

void drawgraph(float&, float&, std::int32_t&, std::int32_t, const char (&)[70], const float (&)[101],
               const float (&)[101], float&, float&, const float (&)[3], const float (&)[3], const float (&)[3],
               float (&)[2]) {}

}  // namespace ideal

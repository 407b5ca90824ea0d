// An off-screen picture: a white image that takes the kit's drawing in place of the window
// while it lives, for checking a drawing pixel by pixel or keeping it as a PNG file.
#include <cairo.h>

#include "kit/canvas.h"
#include "kit/kit.h"

namespace kit {

struct OffscreenPicture::Surface {
    cairo_surface_t* image = nullptr;
    Canvas canvas;
    Canvas* previous = nullptr;
};

OffscreenPicture::OffscreenPicture(int width, int height) : surface_(std::make_unique<Surface>()) {
    surface_->image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface_->image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    surface_->canvas = {cr, double(width), double(height), false};
    surface_->previous = attach_screen(&surface_->canvas);
    start_new_surface();
}

OffscreenPicture::~OffscreenPicture() {
    detach_screen(&surface_->canvas, surface_->previous);
    cairo_destroy(surface_->canvas.cr);
    cairo_surface_destroy(surface_->image);
}

int OffscreenPicture::width() const { return cairo_image_surface_get_width(surface_->image); }

int OffscreenPicture::height() const { return cairo_image_surface_get_height(surface_->image); }

Rgb OffscreenPicture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return Rgb{};
    cairo_surface_flush(surface_->image);
    const unsigned char* row = cairo_image_surface_get_data(surface_->image) +
                               y * cairo_image_surface_get_stride(surface_->image);
    std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
    return Rgb{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

bool OffscreenPicture::save_png(const std::string& path) const {
    cairo_surface_flush(surface_->image);
    return cairo_surface_write_to_png(surface_->image, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace kit

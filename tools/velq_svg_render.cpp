// velq_svg_render <in.svg> <out.png> <width> <height> [name=value ...]:
// renders a vector picture to PNG at build time. Each "{{name}}" of the
// source is replaced by its value first, so one drawing serves several
// palettes (a scene by day, at dusk, at night).
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string Substitute(std::string text, const std::string& name, const std::string& value) {
    const std::string key = "{{" + name + "}}";
    for (size_t at = 0; (at = text.find(key, at)) != std::string::npos; at += value.size())
        text.replace(at, key.size(), value);
    return text;
}

int Fail(const std::string& what) {
    std::cerr << "velq_svg_render: " << what << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: velq_svg_render <in.svg> <out.png> <width> <height> [name=value ...]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return Fail(std::string("cannot read ") + argv[1]);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string svg = buffer.str();
    for (int i = 5; i < argc; ++i) {
        std::string pair = argv[i];
        size_t eq = pair.find('=');
        if (eq == std::string::npos) return Fail("not name=value: " + pair);
        svg = Substitute(svg, pair.substr(0, eq), pair.substr(eq + 1));
    }
    if (svg.find("{{") != std::string::npos) return Fail(std::string(argv[1]) + " has a placeholder without a value");
    const int width = std::stoi(argv[3]), height = std::stoi(argv[4]);
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return Fail("size out of range");

    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), static_cast<gsize>(svg.size()), &error);
    if (!handle) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        return Fail(std::string(argv[1]) + ": " + message);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    int rc = 0;
    if (!drawn) {
        rc = Fail(std::string(argv[1]) + ": " + (error ? error->message : "cannot render"));
        if (error) g_error_free(error);
    } else if (cairo_surface_write_to_png(surface, argv[2]) != CAIRO_STATUS_SUCCESS) {
        rc = Fail(std::string("cannot write ") + argv[2]);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return rc;
}

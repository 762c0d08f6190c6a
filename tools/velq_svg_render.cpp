// velq_svg_render <in.svg> <out.png> <width> <height> [name=value ...]:
// renders a vector picture to PNG at build time. Each "{{name}}" of the
// source is replaced by its value first, so one drawing serves several
// palettes (a scene by day, at dusk, at night).
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Substitute(std::string text, const std::string& name, const std::string& value) {
    const std::string key = "{{" + name + "}}";
    for (size_t at = 0; (at = text.find(key, at)) != std::string::npos; at += value.size())
        text.replace(at, key.size(), value);
    return text;
}

// A value may be a text (a title): it stands in the drawing as character data.
std::string XmlEscaped(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// Cairo's pixels are premultiplied native-endian 0xAARRGGBB words.
uint32_t PixelAt(cairo_surface_t* surface, int x, int y) {
    uint32_t p = 0;
    std::memcpy(&p,
                cairo_image_surface_get_data(surface) +
                    static_cast<size_t>(y) * cairo_image_surface_get_stride(surface) + static_cast<size_t>(x) * 4,
                4);
    return p;
}

std::vector<uint8_t> StraightPixels(cairo_surface_t* surface, bool opaque) {
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int channels = opaque ? 3 : 4;
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * channels);
    uint8_t* to = out.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, to += channels) {
            const uint32_t p = PixelAt(surface, x, y);
            const uint32_t a = p >> 24;
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (p >> (16 - 8 * c)) & 0xFF;
                to[c] = static_cast<uint8_t>(opaque || a == 255 ? v : a == 0 ? 0 : (v * 255 + a / 2) / a);
            }
            if (!opaque) to[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

bool Opaque(cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((PixelAt(surface, x, y) >> 24) != 255) return false;
    return true;
}

// Opaque drawings are written without alpha, so that they load as RGB. No
// row filters and a light deflate level: such a picture is larger, but it
// inflates several times faster, and it is read far more often than written.
bool WritePng(cairo_surface_t* surface, const char* path) {
    cairo_surface_flush(surface);
    const bool opaque = Opaque(surface);
    const std::vector<uint8_t> pixels = StraightPixels(surface, opaque);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(cairo_image_surface_get_width(surface));
    image.height = static_cast<png_uint_32>(cairo_image_surface_get_height(surface));
    image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    const bool written = png_image_write_to_file(&image, path, 0, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

int Fail(const std::string& what) {
    std::cerr << "velq_svg_render: " << what << "\n";
    return 1;
}

}  // namespace

// Titles go through fontconfig, whose caches live until exit: a sanitizer
// build of this tool would count them as leaks and stop the art build.
extern "C" const char* __lsan_default_suppressions();
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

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
        svg = Substitute(svg, pair.substr(0, eq), XmlEscaped(pair.substr(eq + 1)));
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
    } else if (!WritePng(surface, argv[2])) {
        rc = Fail(std::string("cannot write ") + argv[2]);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return rc;
}

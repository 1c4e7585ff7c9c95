// Prints a fingerprint of what a window shows: a 64-bit FNV-1a hash of its pixels, read from the
// X server, with its width and height. Two equal lines mean the window looked the same, so a
// script sees when the board has come to rest, or compares it with a board read as it should
// end, without decoding a picture. Usage: windowpicture WINDOW_ID

#include <xcb/xcb.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    xcb_get_image_reply_t* image =
        geometry ? xcb_get_image_reply(connection,
                                       xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                     0, 0, geometry->width, geometry->height, ~0u),
                                       nullptr)
                 : nullptr;
    int status = 0;
    if (!image) {
        std::fprintf(stderr, "%s: cannot read window %s\n", argv[0], argv[1]);
        status = 1;
    } else {
        const std::uint8_t* pixels = xcb_get_image_data(image);
        const int length = xcb_get_image_data_length(image);
        std::uint64_t hash = 0xcbf29ce484222325u;
        for (int i = 0; i < length; ++i)
            hash = (hash ^ pixels[i]) * 0x100000001b3u;
        std::printf("%ux%u %016" PRIx64 "\n", unsigned(geometry->width), unsigned(geometry->height),
                    hash);
    }
    std::free(image);
    std::free(geometry);
    xcb_disconnect(connection);
    return status;
}

// Starts a program on the X display and says how long it took until its first window was
// mapped, and the program's peak memory then: "<milliseconds> <peak RSS in KiB>".

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: maptime PROGRAM [ARG...]\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "maptime: no X display\n");
        return 2;
    }
    // Advances to the screen that the display name selected, since only that root window is
    // watched.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    // xcb buffers requests, so this one is sent before the fork; otherwise the window could be
    // mapped before events were asked for.
    xcb_flush(connection);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        // Reached only if execvp fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }

    double milliseconds = -1;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    // The 10 s limit starts afresh with each wait, and a timeout or poll error leaves milliseconds
    // at -1.
    while (milliseconds < 0 && poll(&fd, 1, 10000) > 0) {
        // Empties xcb's own queue, because poll sees only the socket and not events already read
        // from it.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The mask drops the top bit, which marks events sent by another client.
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && milliseconds < 0)
                milliseconds = std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - start)
                                   .count();
            std::free(event);
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    // Reaps the child and fills in the usage that the peak is printed from.
    wait4(child, &status, 0, &usage);
    xcb_disconnect(connection);
    if (milliseconds < 0) {
        std::fprintf(stderr, "maptime: no window was mapped\n");
        return 1;
    }
    std::printf("%.1f %ld\n", milliseconds, usage.ru_maxrss);
    return 0;
}

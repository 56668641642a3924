// The clock of bench/startup.sh: starts a program and prints the seconds from its launch until the
// X server reports a shown top-level window whose title holds a given text, then ends the program.
//   x_title_wait TEXT [TIMEOUT_SECONDS] -- PROGRAM [ARG...]
// It listens on the X connection (DISPLAY) itself: the root window tells it of every top-level
// window made and shown, each such window of every change of its title, so nothing is polled.
// Prints "seconds=S" on success; exit status 1 when the program ends, or the time runs out, before
// such a window shows; 2 on bad arguments or without a display.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Window
{
    bool mapped = false;
    bool titled = false;
};

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
}

// Whether the window's WM_NAME or _NET_WM_NAME holds text.
bool titleHolds(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netName, const std::string& text)
{
    for (xcb_atom_t property : {xcb_atom_t(XCB_ATOM_WM_NAME), netName}) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
        if (!r)
            continue;
        const std::string value(static_cast<const char*>(xcb_get_property_value(r)),
                                size_t(xcb_get_property_value_length(r)));
        std::free(r);
        if (value.find(text) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    int sep = 1;
    while (sep < argc && std::strcmp(argv[sep], "--") != 0)
        ++sep;
    if (sep < 2 || sep > 3 || sep + 1 >= argc) {
        std::fprintf(stderr, "usage: x_title_wait TEXT [TIMEOUT_SECONDS] -- PROGRAM [ARG...]\n");
        return 2;
    }
    const std::string text = argv[1];
    const double timeout = sep == 3 ? std::atof(argv[2]) : 60.0;

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x_title_wait: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected = xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &rootMask);
    if (xcb_generic_error_t* e = xcb_request_check(c, selected)) {
        std::free(e);
        std::fprintf(stderr, "x_title_wait: cannot listen on the root window\n");
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        close(xcb_get_file_descriptor(c));
        execvp(argv[sep + 1], argv + sep + 1);
        std::perror("x_title_wait: exec");
        _exit(127);
    }

    std::map<xcb_window_t, Window> windows;
    const uint32_t windowMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    auto watch = [&](xcb_window_t w) {
        xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &windowMask);
        xcb_flush(c);
        // A title set before the listening began is read now.
        windows[w].titled = titleHolds(c, w, netName, text);
    };

    int status = 1;
    bool found = false;
    while (!found) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > timeout) {
            std::fprintf(stderr, "x_title_wait: no window titled \"%s\" within %.0f s\n", text.c_str(), timeout);
            break;
        }
        int ws = 0;
        if (waitpid(child, &ws, WNOHANG) == child) {
            std::fprintf(stderr, "x_title_wait: %s ended before its window showed\n", argv[sep + 1]);
            xcb_disconnect(c);
            return 1;
        }
        xcb_generic_event_t* ev = xcb_poll_for_event(c);
        if (!ev) {
            if (xcb_connection_has_error(c))
                break;
            pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&p, 1, 20);
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        switch (ev->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
            if (e->parent == root)
                watch(e->window);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(ev);
            if (e->event == root) {
                if (!windows.count(e->window))
                    watch(e->window);
                windows[e->window].mapped = true;
                found = windows[e->window].titled;
            }
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(ev);
            if (e->event == root)
                windows[e->window].mapped = false;
            break;
        }
        case XCB_DESTROY_NOTIFY:
            windows.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(ev)->window);
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_property_notify_event_t*>(ev);
            if (e->atom == XCB_ATOM_WM_NAME || e->atom == netName) {
                Window& w = windows[e->window];
                w.titled = titleHolds(c, e->window, netName, text);
                found = w.titled && w.mapped;
            }
            break;
        }
        default:
            break;
        }
        std::free(ev);
        if (found) {
            std::printf("seconds=%.4f\n", std::chrono::duration<double>(now - start).count());
            status = 0;
        }
    }
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            xcb_disconnect(c);
            return status;
        }
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    xcb_disconnect(c);
    return status;
}

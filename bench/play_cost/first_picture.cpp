// Runs a program on the X display and says, from outside, when its window
// first shows something: the time from exec to each window it creates and
// maps, to the first drawing into one (the first picture) and to the first
// picture that is not one plain colour (first content), as the X server's
// damage reports show them. Counts the top-level windows the program makes.
//
// usage: zeb_first_picture PROGRAM [ARGS...]
// Prints one line per event ("pid N", "window_created MS WxH", "mapped MS",
// "first_picture MS", "first_content MS", "window_destroyed MS") as it
// happens, then "exit STATUS" and "windows N" once the program has ended.
// Only the program should make windows on the display meanwhile.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

double now_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A window may be gone before its damage object is made: not an error here.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

// True when the window's content is not all one colour.
bool has_content(Display* dpy, Window w)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable) return false;
    XImage* image =
        XGetImage(dpy, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < a.height && !varied; y += 2)
        for (int x = 0; x < a.width; x += 2)
            if (XGetPixel(image, x, y) != first) {
                varied = true;
                break;
            }
    XDestroyImage(image);
    return varied;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zeb_first_picture PROGRAM [ARGS...]\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) {
        std::fprintf(stderr, "zeb_first_picture: no X display\n");
        return 1;
    }
    int damage_event = 0, damage_error = 0;
    if (!XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
        std::fprintf(stderr, "zeb_first_picture: the display has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("zeb_first_picture: exec");
        _exit(127);
    }
    std::printf("pid %d\n", static_cast<int>(child));

    int windows = 0, status = 0;
    bool pictured = false, content = false;
    for (;;) {
        if (waitpid(child, &status, WNOHANG) == child) break;
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        if (XPending(dpy) == 0) poll(&fd, 1, 50);
        while (XPending(dpy) > 0) {
            XEvent e;
            XNextEvent(dpy, &e);
            const double t = now_ms() - start;
            if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
                ++windows;
                std::printf("window_created %.1f %dx%d\n", t, e.xcreatewindow.width, e.xcreatewindow.height);
                XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (e.type == MapNotify && e.xmap.event == root) {
                std::printf("mapped %.1f\n", t);
            } else if (e.type == DestroyNotify && e.xdestroywindow.event == root) {
                std::printf("window_destroyed %.1f\n", t);
            } else if (e.type == damage_event + XDamageNotify) {
                auto* d = reinterpret_cast<XDamageNotifyEvent*>(&e);
                XDamageSubtract(dpy, d->damage, None, None);
                if (!pictured) {
                    pictured = true;
                    std::printf("first_picture %.1f\n", t);
                }
                if (!content && has_content(dpy, d->drawable)) {
                    content = true;
                    std::printf("first_content %.1f\n", now_ms() - start);
                }
            }
        }
    }
    std::printf("exit %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    std::printf("windows %d\n", windows);
    XCloseDisplay(dpy);
    return 0;
}

// Starts a program and prints how long it took until its first top-level window was mapped
// on the X display, in milliseconds, followed by the program's process id.
//
//   mapwatch [--keep] [--timeout=SECONDS] -- program [arguments]
//
// Without --keep the program is ended (SIGTERM) once its window is up. The program's standard
// output goes to /dev/null. Needs a display without a window manager (Xvfb), where top-level
// windows are children of the root.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

int usage() {
    std::fprintf(stderr, "usage: mapwatch [--keep] [--timeout=SECONDS] -- program [arguments]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool keep = false;
    double timeoutMs = 30000;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--keep") == 0) keep = true;
        else if (std::strncmp(argv[i], "--timeout=", 10) == 0) timeoutMs = std::atof(argv[i] + 10) * 1000;
        else return usage();
    }
    if (i + 1 >= argc) return usage();
    char** program = argv + i + 1;

    int screenNumber = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "mapwatch: no X display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int s = 0; s < screenNumber; ++s) xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* e =
            xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask))) {
        std::fprintf(stderr, "mapwatch: cannot watch the root window (error %d)\n", e->error_code);
        return 1;
    }

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        // The program's output is not ours to pass on, and a caller reading ours through a
        // pipe must not wait for the program to end.
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
        execvp(program[0], program);
        std::perror(program[0]);
        _exit(127);
    }

    pollfd pfd{xcb_get_file_descriptor(x), POLLIN, 0};
    double mapped = -1;
    while (mapped < 0) {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(x)) {
            if ((ev->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                if (m->event == root && !m->override_redirect && mapped < 0) mapped = nowMs() - start;
            }
            std::free(ev);
        }
        if (mapped >= 0) break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "mapwatch: %s ended before showing a window\n", program[0]);
            return 1;
        }
        if (nowMs() - start > timeoutMs) {
            std::fprintf(stderr, "mapwatch: no window within the time limit\n");
            kill(pid, SIGTERM);
            return 1;
        }
        poll(&pfd, 1, 5);
        if (xcb_connection_has_error(x)) return 1;
    }
    std::printf("%.1f %d\n", mapped, static_cast<int>(pid));
    std::fflush(stdout);
    if (!keep) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    xcb_disconnect(x);
    return 0;
}

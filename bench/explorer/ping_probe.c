/* Probes a starting program's GUI thread from outside: waits for the top-level
 * window of process PID that takes _NET_WM_PING, then pings it every 5 ms for
 * SECONDS and reports when the first answer came (counted from START_NS, the
 * program's start in nanoseconds since the epoch as `date +%s%N` gives) and the
 * longest wait for an answer. Only the GUI thread answers a ping, so a long wait
 * is a stall of that thread.
 *
 *   ping_probe PID START_NS SECONDS
 *
 * Prints one line: "window_ms=... first_answer_ms=... longest_wait_ms=... pings=..." */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long nowNs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static long windowPid(Display *d, Window w, Atom pidAtom)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success && data && count == 1)
        pid = *(long *)data;
    if (data)
        XFree(data);
    return pid;
}

static int takesPing(Display *d, Window w, Atom pingAtom)
{
    Atom *protocols = NULL;
    int count = 0, found = 0;
    if (XGetWMProtocols(d, w, &protocols, &count)) {
        for (int i = 0; i < count; ++i)
            found |= protocols[i] == pingAtom;
        XFree(protocols);
    }
    return found;
}

static Window findWindow(Display *d, long pid, Atom pidAtom, Atom pingAtom)
{
    Window root = DefaultRootWindow(d), parent, *children = NULL;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (windowPid(d, children[i], pidAtom) == pid && takesPing(d, children[i], pingAtom)
            && XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: ping_probe PID START_NS SECONDS\n");
        return 2;
    }
    const long pid = atol(argv[1]);
    const long long start = atoll(argv[2]);
    const long long span = (long long)(atof(argv[3]) * 1e9);
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "ping_probe: no display\n");
        return 2;
    }
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    const Atom pingAtom = XInternAtom(d, "_NET_WM_PING", False);
    const Atom protocolsAtom = XInternAtom(d, "WM_PROTOCOLS", False);
    const Window root = DefaultRootWindow(d);
    /* the answer is sent to the root window for StructureNotify listeners */
    XSelectInput(d, root, StructureNotifyMask);

    Window w = 0;
    while (!(w = findWindow(d, pid, pidAtom, pingAtom))) {
        if (nowNs() - start > 30000000000LL) {
            fprintf(stderr, "ping_probe: no window of %ld after 30 s\n", pid);
            return 1;
        }
        usleep(2000);
    }
    const long long shown = nowNs();

    long long firstAnswer = -1, longest = 0, sentAt = 0;
    unsigned long serial = 0, pings = 0;
    int waiting = 0;
    while (nowNs() - shown < span || waiting) {
        const long long t = nowNs();
        if (!waiting) {
            XEvent e;
            memset(&e, 0, sizeof e);
            e.xclient.type = ClientMessage;
            e.xclient.window = w;
            e.xclient.message_type = protocolsAtom;
            e.xclient.format = 32;
            e.xclient.data.l[0] = (long)pingAtom;
            e.xclient.data.l[1] = (long)++serial; /* the timestamp slot carries our serial */
            e.xclient.data.l[2] = (long)w;
            XSendEvent(d, w, False, NoEventMask, &e);
            XFlush(d);
            sentAt = t;
            waiting = 1;
            ++pings;
        }
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == ClientMessage && (Atom)e.xclient.data.l[0] == pingAtom
                && (unsigned long)e.xclient.data.l[1] == serial) {
                const long long answered = nowNs();
                if (firstAnswer < 0)
                    firstAnswer = answered - start;
                if (answered - sentAt > longest)
                    longest = answered - sentAt;
                waiting = 0;
            }
        }
        if (waiting && t - sentAt > 10000000000LL) {
            fprintf(stderr, "ping_probe: no answer for 10 s\n");
            return 1;
        }
        usleep(waiting ? 200 : 5000);
    }
    printf("window_ms=%.1f first_answer_ms=%.1f longest_wait_ms=%.1f pings=%lu\n",
           (shown - start) / 1e6, firstAnswer / 1e6, longest / 1e6, pings);
    XCloseDisplay(d);
    return 0;
}

// Drops files on a window the way a file manager does, through the X drag-and-drop
// protocol (XDND version 3, offering text/uri-list), for the tests that drop samples
// on the running application.
//
//   murmel-xdnd-drop WINDOW ROOT_X ROOT_Y FILE...
//
// WINDOW is the target's top-level window id (decimal or 0x hex), ROOT_X and ROOT_Y
// the drop point on the screen. Exits 0 once the target has finished the drop, 1
// when it refused it, 2 when it did not answer within ten seconds.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
std::string uriEscaped (const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    // Unsigned, because std::isalnum takes no negative values other than EOF and the shift below
    // must give an index from 0 to 15. The byte 0xE9 gives hex[14] and hex[9], "%E9".
    for (unsigned char c : path)
    {
        if (std::isalnum (c) || std::strchr ("/-_.~", c) != nullptr)
            out += (char) c;
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The names are interned with False for only_if_exists, so the server creates an atom that no
// client has used yet rather than returning None.
struct Atoms
{
    explicit Atoms (Display* d)
        : aware (XInternAtom (d, "XdndAware", False)), enter (XInternAtom (d, "XdndEnter", False)),
          position (XInternAtom (d, "XdndPosition", False)), status (XInternAtom (d, "XdndStatus", False)),
          drop (XInternAtom (d, "XdndDrop", False)), finished (XInternAtom (d, "XdndFinished", False)),
          leave (XInternAtom (d, "XdndLeave", False)), selection (XInternAtom (d, "XdndSelection", False)),
          copy (XInternAtom (d, "XdndActionCopy", False)), uriList (XInternAtom (d, "text/uri-list", False))
    {
    }
    Atom aware, enter, position, status, drop, finished, leave, selection, copy, uriList;
};

// Format 32 makes Xlib read the payload as five longs. With an empty event mask the server
// delivers the event to the client that created the target window. The flush matters most for the
// leave message: main returns right after it without closing the display, and the message could
// otherwise stay in Xlib's buffer.
void sendClientMessage (Display* display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent (display, target, False, NoEventMask, &event);
    XFlush (display);
}

void answerSelectionRequest (Display* display, const XSelectionRequestEvent& request, const Atoms& atoms,
                             const std::string& uris)
{
    XEvent reply {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // A reply with property None tells the requestor that the conversion failed. It stays that way
    // for any target type other than text/uri-list.
    reply.xselection.property = None;

    if (request.target == atoms.uriList)
    {
        // Older clients may send no property, and the convention is then to use the target atom as
        // the property's name.
        const auto property = request.property != None ? request.property : request.target;
        // The data must be on the requestor's window before the notification goes out, as the
        // requestor reads it on receiving that event.
        XChangeProperty (display, request.requestor, property, atoms.uriList, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (uris.data()), (int) uris.size());
        reply.xselection.property = property;
    }
    XSendEvent (display, request.requestor, False, NoEventMask, &reply);
    XFlush (display);
}
} // namespace

// Besides the exit codes above, returns 64 for too few arguments and 3 when no display opens.
int main (int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf (stderr, "usage: %s WINDOW ROOT_X ROOT_Y FILE...\n", argv[0]);
        return 64;
    }

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "no display\n");
        return 3;
    }

    const Window target = (Window) std::strtoul (argv[1], nullptr, 0);
    const long x = std::atol (argv[2]), y = std::atol (argv[3]);
    std::string uris;
    for (int i = 4; i < argc; ++i)
        uris += uriEscaped (argv[i]) + "\r\n";

    const Atoms atoms (display);
    // Never mapped: the window only gives the drag a sender id, to which the target addresses its
    // replies, and an owner for the selection.
    const Window source = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
    // Ownership comes before the enter message, since the target may ask for the data as soon as
    // it knows of the drag.
    XSetSelectionOwner (display, atoms.selection, source, CurrentTime);

    // The top byte of the second value carries protocol version 3. Its lowest bit stays clear,
    // meaning that the offered types all fit in the three values that follow.
    sendClientMessage (display, target, atoms.enter, (long) source, 3L << 24, (long) atoms.uriList, 0, 0);
    // Packs the point into one value, x in the upper half: (300, 200) gives 300 * 65536 + 200 =
    // 19661000. The mask keeps a negative y from overwriting x.
    sendClientMessage (display, target, atoms.position, (long) source, 0, (x << 16) | (y & 0xffff), CurrentTime,
                       (long) atoms.copy);

    // One deadline covers both the wait for the answer and the wait for the finish.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    bool dropped = false;
    while (std::chrono::steady_clock::now() < deadline)
    {
        // XNextEvent blocks on an empty queue, which would defeat the deadline, so it is called
        // only while events are pending.
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            // Requests are answered before and after the drop, because the target chooses when to
            // fetch the list.
            if (event.type == SelectionRequest)
                answerSelectionRequest (display, event.xselectionrequest, atoms, uris);
            else if (event.type == ClientMessage && event.xclient.message_type == atoms.status && ! dropped)
            {
                // Bit 0 says whether the target accepts a drop at this point. Only the first
                // status is acted on; once dropped is set, later ones are ignored, so a second
                // drop is never sent.
                if ((event.xclient.data.l[1] & 1) == 0)
                {
                    sendClientMessage (display, target, atoms.leave, (long) source, 0, 0, 0, 0);
                    std::fprintf (stderr, "the target refused the drop\n");
                    return 1;
                }
                sendClientMessage (display, target, atoms.drop, (long) source, 0, CurrentTime, 0, 0);
                dropped = true;
            }
            else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished)
            {
                XCloseDisplay (display);
                return 0;
            }
        }
        struct timespec pause { 0, 10 * 1000 * 1000 };
        nanosleep (&pause, nullptr);
    }
    std::fprintf (stderr, dropped ? "the target did not finish the drop\n" : "the target did not answer\n");
    return 2;
}

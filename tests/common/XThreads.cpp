// The framework prepares Xlib for threads and quiet errors only inside an application;
// a test process that opens windows (OpenGL ones each with its render thread, menus on
// a server without a window manager) does it here, before main, so that it is the
// first Xlib call of the process. Linked as objects: nothing would pull it from an archive.
#include <X11/Xlib.h>

#include <cstdlib>

namespace
{
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

const bool prepared = []
{
    XInitThreads();
    XSetErrorHandler (ignoreError);
    // The software rasteriser would take a thread per core; these tests need pictures, not
    // speed, and run beside tests that keep real time.
    setenv ("LP_NUM_THREADS", "2", 0);
    return true;
}();
}

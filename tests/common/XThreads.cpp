// The framework prepares Xlib for threads and quiet errors only inside an application;
// a test process that opens windows (OpenGL ones each with its render thread) does it
// here, before main, so that it is the first Xlib call of the process. Without it an error
// the framework's own calls meet on a bare X server (no window manager) ends the process.
#include <X11/Xlib.h>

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
    return true;
}();
}

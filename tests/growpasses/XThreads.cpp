// The framework prepares Xlib for threads and quiet errors only inside an application;
// a test process that opens OpenGL windows (each with its render thread) does it here,
// before main, so that it is the first Xlib call of the process.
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

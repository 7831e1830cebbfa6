// A host's top-level window that a plug-in's editor opens inside (X11 on Linux, Win32 on Windows), and the
// host's loop for its events.
#pragma once

#if defined(_WIN32)
 #include <windows.h>
#else
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
 #include <set>
#endif

namespace quon::validate
{
#if defined(_WIN32)
// A top-level window the editor opens inside, and the host's message loop.
class HostWindow
{
public:
    bool create (int width, int height)
    {
        static const char* className = []
        {
            WNDCLASSA windowClass {};
            windowClass.lpfnWndProc = DefWindowProcA;
            windowClass.hInstance = GetModuleHandleA (nullptr);
            windowClass.lpszClassName = "QuonValidateHost";
            RegisterClassA (&windowClass);
            return "QuonValidateHost";
        }();
        window = CreateWindowA (className, "Quon", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width + 16, height + 40,
                                nullptr, nullptr, GetModuleHandleA (nullptr), nullptr);
        return window != nullptr;
    }

    void* handle() const { return window; }

    void resize (int width, int height)
    {
        if (window != nullptr)
            SetWindowPos (window, nullptr, 0, 0, width + 16, height + 40, SWP_NOMOVE | SWP_NOZORDER);
    }

    // Not read on Windows (wine's GDI capture of a child window is not the picture a user sees).
    int distinctColours (int, int, unsigned long* = nullptr) { return -1; }

    void pump()
    {
        MSG message;
        while (PeekMessageA (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageA (&message);
        }
    }

    void destroy()
    {
        if (window != nullptr)
            DestroyWindow (window);
        window = nullptr;
        pump();
    }

private:
    HWND window = nullptr;
};
#else
// X errors are survived, as hosts' toolkits do (Xlib's default handler would end the process).
inline int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

// A top-level X11 window the editor opens inside, and the host's event loop.
class HostWindow
{
public:
    bool create (int width, int height)
    {
        if (display == nullptr)
        {
            XSetErrorHandler (ignoreXError);
            display = XOpenDisplay (nullptr);
        }
        if (display == nullptr)
            return false;
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, static_cast<unsigned> (width),
                                      static_cast<unsigned> (height), 0, 0, 0);
        XMapWindow (display, window);
        XSync (display, False);
        return true;
    }

    void* handle() const { return reinterpret_cast<void*> (window); }

    void resize (int width, int height)
    {
        if (display != nullptr && window != 0)
            XResizeWindow (display, window, static_cast<unsigned> (width), static_cast<unsigned> (height));
    }

    // How many distinct colours the window shows in a grid of points across it (1 for a blank window), and a hash
    // of those points; -1 when it cannot be read.
    int distinctColours (int width, int height, unsigned long* hash = nullptr)
    {
        if (display == nullptr || window == 0)
            return -1;
        XSync (display, False);
        XImage* image = XGetImage (display, window, 0, 0, static_cast<unsigned> (width), static_cast<unsigned> (height),
                                   AllPlanes, ZPixmap);
        if (image == nullptr)
            return -1;
        std::set<unsigned long> colours;
        unsigned long sum = 0;
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 7)
            {
                const auto pixel = XGetPixel (image, x, y);
                colours.insert (pixel);
                sum = sum * 1000003u + pixel;
            }
        if (hash != nullptr)
            *hash = sum;
        XDestroyImage (image);
        return static_cast<int> (colours.size());
    }

    void pump()
    {
        while (display != nullptr && XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
        }
    }

    void destroy()
    {
        if (display != nullptr && window != 0)
        {
            XDestroyWindow (display, window);
            XSync (display, False);
        }
        window = 0;
    }

    ~HostWindow()
    {
        destroy();
        if (display != nullptr)
            XCloseDisplay (display);
    }

private:
    Display* display = nullptr;
    Window window = 0;
};
#endif

} // namespace quon::validate

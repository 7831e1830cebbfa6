// Opens the VST 2.4 editor inside a host window of its own on X11, as Linux hosts embed it, and saves a picture.
// The user's remembered zoom is 200 % (a settings file in a home folder of the test's own): the editor's rectangle
// has that size. Then the zoom is changed from the window's context menu, clicked as a user clicks it, and the host
// must see the resize requests with the scaled sizes.
//
// Last, the program is renamed as a player does it: a click on its name, "Rename..." from the program menu, the new
// name typed with XTest key presses and Return; the host must then read the new name. With --window-manager the
// test starts that window manager on the display first.
//
//   quon_vst2_editor_x11 <path of the VST library> <picture.png> [--window-manager COMMAND]   (needs an X display)
#include "PluginLibrary.h"
#include "TestReport.h"
#include "Vst2TestHost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The window's pixels as 8-bit RGB rows.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// One colour channel of a TrueColor pixel, scaled to 8 bits whatever the visual's channel width.
unsigned char channelByte (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = __builtin_ctzl (mask);
    const unsigned long maximum = mask >> shift;
    return static_cast<unsigned char> (((pixel & mask) >> shift) * 255 / maximum);
}

Picture capture (Display* display, Window window, int width, int height)
{
    Picture picture;
    XImage* image = XGetImage (display, window, 0, 0, static_cast<unsigned> (width), static_cast<unsigned> (height),
                               AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;

    picture.width = width;
    picture.height = height;
    picture.rgb.reserve (static_cast<size_t> (width) * static_cast<size_t> (height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned long pixel = XGetPixel (image, x, y);
            for (const unsigned long mask : { image->red_mask, image->green_mask, image->blue_mask })
                picture.rgb.push_back (channelByte (pixel, mask));
        }
    XDestroyImage (image);
    return picture;
}

size_t countColours (const Picture& picture)
{
    std::set<unsigned> colours;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        colours.insert (static_cast<unsigned> (picture.rgb[i]) << 16 | static_cast<unsigned> (picture.rgb[i + 1]) << 8
                        | picture.rgb[i + 2]);
    return colours.size();
}

bool savePng (const Picture& picture, const char* path)
{
    FILE* file = std::fopen (path, "wb");
    if (file == nullptr)
        return false;

    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct (png);
    if (png == nullptr || info == nullptr || setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        std::fclose (file);
        return false;
    }
    png_init_io (png, file);
    png_set_IHDR (png, info, static_cast<png_uint_32> (picture.width), static_cast<png_uint_32> (picture.height), 8,
                  PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row (png, picture.rgb.data() + static_cast<size_t> (y) * static_cast<size_t> (picture.width) * 3);
    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    return std::fclose (file) == 0;
}

// X errors are reported and survived, as hosts' toolkits do (Xlib's default handler would end the process).
int xErrors = 0;
int reportXError (Display* display, XErrorEvent* error)
{
    char text[256];
    XGetErrorText (display, error->error_code, text, sizeof (text));
    std::printf ("X error: %s (request %d, resource 0x%lx)\n", text, error->request_code, error->resourceid);
    ++xErrors;
    return 0;
}

// The host's side of an open editor: keeps the X connection and calls effEditIdle, as hosts do from their GUI loop.
void idleFor (const Vst2TestEffect& effect, Display* display, std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
        }
        effect.dispatch (Vst2::effEditIdle);
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}
// The window's settings file under `home` (JUCE's user application data folder on Linux is ~/.config).
std::string settingsFile (const std::string& home)
{
    return home + "/.config/Quon/Quon.settings";
}

bool writeZoomSetting (const std::string& home, int percent)
{
    mkdir ((home + "/.config").c_str(), 0700);
    mkdir ((home + "/.config/Quon").c_str(), 0700);
    std::ofstream out (settingsFile (home));
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"zoom\" val=\"" << percent
        << "\"/>\n</PROPERTIES>\n";
    return static_cast<bool> (out);
}

std::string readText (const std::string& path)
{
    std::ifstream in (path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A mapped top-level pop-up window other than the host's: the menu the editor opened.
bool findMenuWindow (Display* display, Window hostWindow, XWindowAttributes& menu)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count);
    bool found = false;
    for (unsigned i = 0; i < count && ! found; ++i)
    {
        XWindowAttributes attributes;
        if (children[i] != hostWindow && XGetWindowAttributes (display, children[i], &attributes) != 0
            && attributes.map_state == IsViewable
            && attributes.override_redirect
            // (a window manager keeps small helper windows of its own mapped there)
            && attributes.width > 20 && attributes.height > 20)
        {
            menu = attributes;
            found = true;
        }
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

// Moves the pointer to x, y and clicks, the button held down for `held`.
void press (const Vst2TestEffect& effect, Display* display, int x, int y, unsigned button,
            std::chrono::milliseconds held)
{
    XTestFakeMotionEvent (display, -1, x, y, 0);
    XFlush (display);
    idleFor (effect, display, std::chrono::milliseconds (200));
    XTestFakeButtonEvent (display, button, True, 0);
    XFlush (display);
    idleFor (effect, display, held);
    XTestFakeButtonEvent (display, button, False, 0);
    XFlush (display);
}

// Keeps the host's loop running until `done` holds or five seconds have passed (a loaded machine is slow).
template <typename Condition>
bool idleUntil (const Vst2TestEffect& effect, Display* display, Condition done)
{
    for (int i = 0; i < 100 && ! done(); ++i)
        idleFor (effect, display, std::chrono::milliseconds (50));
    return done();
}

// The context menu's rows as JUCE draws them by default: a 2-pixel border, then the "Zoom" header one and a half
// rows high, then one 22-pixel row (the 17-pixel menu font x 1.3) per zoom level.
constexpr int menuBorder = 2;
constexpr int menuRow = 22;
constexpr int menuHeader = menuRow + menuRow / 2;

// The width of the last context menu opened, in pixels.
int lastMenuWidth = 0;

// Right-clicks the editor's background (the rack's left edge, clear of every control) of the window at zoom
// `scale` (1 or 2) and chooses zoom level `item` (0: 100 %, 1: 125 %, 2: 150 %, 3: 200 %) from the menu that opens,
// which is drawn at the window's zoom; true when the choice led to a resize request.
bool chooseZoom (const Vst2TestEffect& effect, Display* display, Window hostWindow, int scale, int item)
{
    XWindowAttributes menu;
    const auto menuOpen = [&] { return findMenuWindow (display, hostWindow, menu); };
    if (! idleUntil (effect, display, [&] { return ! menuOpen(); }))
    {
        std::printf ("a menu is still open\n");
        return false;
    }

    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates (display, hostWindow, DefaultRootWindow (display), 10 * scale, 200 * scale, &rootX, &rootY,
                           &child);
    // A quick right click: the menu opens on the press and stays open after the release.
    press (effect, display, rootX, rootY, Button3, std::chrono::milliseconds (30));
    if (! idleUntil (effect, display, menuOpen))
    {
        std::printf ("no menu opened after the right click\n");
        return false;
    }
    std::printf ("context menu at %d, %d: %d x %d\n", menu.x, menu.y, menu.width, menu.height);
    lastMenuWidth = menu.width;
    // JUCE ignores a click that comes within a quarter of a second of the menu appearing.
    idleFor (effect, display, std::chrono::milliseconds (400));

    const size_t requestsBefore = vst2HostState().sizeWindowRequests.size();
    const auto resized = [&] { return vst2HostState().sizeWindowRequests.size() > requestsBefore; };
    // JUCE's menu watches the mouse twenty times a second: the button stays down long enough to be seen. On a
    // loaded machine the menu can still miss the click (it is still open, nothing chosen); it gets up to two more.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        press (effect, display, menu.x + menu.width / 2,
               menu.y + (menuBorder + menuHeader + menuRow * item + menuRow / 2) * scale, Button1,
               std::chrono::milliseconds (400));
        if (idleUntil (effect, display, [&] { return resized() || ! menuOpen(); }) && resized())
            return true;
        if (! menuOpen())
            break;
        std::printf ("the menu missed the click; clicking again\n");
    }
    return idleUntil (effect, display, resized);
}

// Presses and releases the keys of `text` (lower-case letters, digits and spaces), then Return, as a keyboard types.
void type (const Vst2TestEffect& effect, Display* display, const std::string& text)
{
    std::string keys;
    for (const char c : text)
        keys += c;
    for (size_t i = 0; i <= keys.size(); ++i)
    {
        const KeySym symbol = i == keys.size() ? XK_Return
                              : keys[i] == ' ' ? XK_space
                                               : static_cast<KeySym> (static_cast<unsigned char> (keys[i]));
        const KeyCode code = XKeysymToKeycode (display, symbol);
        XTestFakeKeyEvent (display, code, True, 0);
        XFlush (display);
        idleFor (effect, display, std::chrono::milliseconds (30));
        XTestFakeKeyEvent (display, code, False, 0);
        XFlush (display);
        idleFor (effect, display, std::chrono::milliseconds (30));
    }
}

std::string currentProgramName (const Vst2TestEffect& effect)
{
    char name[Vst2::kVstMaxProgNameLen + 1] = {};
    effect.dispatch (Vst2::effGetProgramName, 0, 0, name);
    return name;
}

// Renames the current program as a player does, at the window's zoom `scale`: a click on the name in the program
// display opens the program menu, a click on its first item ("Rename...") opens the name for editing, then the new
// name is typed and Return pressed. True when the program's name became `name`.
bool renameByTyping (const Vst2TestEffect& effect, Display* display, Window hostWindow, int scale,
                     const std::string& name)
{
    // The middle of the name in the program display, which lies at 44, 61 (192 x 24) on the panel.
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates (display, hostWindow, DefaultRootWindow (display), 160 * scale, 73 * scale, &rootX, &rootY,
                           &child);
    XWindowAttributes menu;
    const auto menuOpen = [&] { return findMenuWindow (display, hostWindow, menu); };
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        press (effect, display, rootX, rootY, Button1, std::chrono::milliseconds (30));
        if (! idleUntil (effect, display, menuOpen))
        {
            std::printf ("no program menu opened after the click on the name\n");
            return false;
        }
        idleFor (effect, display, std::chrono::milliseconds (400));
        // The menu is drawn at the window's scale, in columns when it is taller than the screen: its border, then
        // "Rename..." in the first row of the first column.
        press (effect, display, menu.x + 40 * scale, menu.y + (menuBorder + menuRow / 2) * scale, Button1,
               std::chrono::milliseconds (400));
        if (idleUntil (effect, display, [&] { return ! menuOpen(); }))
            break;
        std::printf ("the program menu missed the click; trying again\n");
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, XK_Escape), True, 0);
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, XK_Escape), False, 0);
        XFlush (display);
        idleUntil (effect, display, [&] { return ! menuOpen(); });
    }
    idleFor (effect, display, std::chrono::milliseconds (300));
    type (effect, display, name);
    const bool renamed = idleUntil (effect, display, [&] { return currentProgramName (effect) == name; });
    std::printf ("program name after typing: \"%s\"\n", currentProgramName (effect).c_str());
    return renamed;
}

// Starts the window manager `command` on the display and waits until it has taken the screen (it names itself in
// _NET_SUPPORTING_WM_CHECK); its process id, or -1.
pid_t startWindowManager (Display* display, const char* command)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        execlp (command, command, static_cast<char*> (nullptr));
        _exit (127);
    }
    const Atom check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False);
    for (int i = 0; i < 100; ++i)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, AnyPropertyType, &type,
                                &format, &items, &after, &data)
                == Success
            && items > 0)
        {
            XFree (data);
            return pid;
        }
        if (data != nullptr)
            XFree (data);
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    kill (pid, SIGTERM);
    waitpid (pid, nullptr, 0);
    return -1;
}

bool lastRequestIs (int width, int height)
{
    const auto& requests = vst2HostState().sizeWindowRequests;
    if (requests.empty())
        return false;
    std::printf ("resize request: %d x %d\n", requests.back().first, requests.back().second);
    return requests.back() == std::make_pair (width, height);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3 && ! (argc == 5 && std::string (argv[3]) == "--window-manager"))
    {
        std::printf ("usage: %s <VST library> <picture.png> [--window-manager COMMAND]\n", argv[0]);
        return 2;
    }

    TestReport report;
    XSetErrorHandler (reportXError);
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::printf ("no X display\n");
        return 2;
    }

    // Under a window manager, as players run hosts, when one is named.
    pid_t windowManager = -1;
    if (argc == 5)
    {
        windowManager = startWindowManager (display, argv[4]);
        report.check (windowManager > 0, std::string ("window manager ") + argv[4] + " runs");
        if (windowManager <= 0)
            return report.finish();
    }

    // A home of the test's own, where this user's window settings remember 200 %.
    char homeTemplate[] = "/tmp/quon-vst2-editor-XXXXXX";
    const char* home = mkdtemp (homeTemplate);
    report.check (home != nullptr && writeZoomSetting (home, 200), "settings file with the zoom at 200 % written");
    if (home == nullptr)
        return report.finish();
    setenv ("HOME", home, 1);

    PluginLibrary library (argv[1]);
    auto entryPoint = reinterpret_cast<Vst2EntryPoint> (library.find ("VSTPluginMain"));
    report.check (entryPoint != nullptr, std::string ("library loads and exports VSTPluginMain ") + library.error());
    if (entryPoint == nullptr)
        return report.finish();

    {
        Vst2TestEffect effect (entryPoint);
        Vst2::ERect* rect = nullptr;
        effect.dispatch (Vst2::effEditGetRect, 0, 0, &rect);
        report.check (rect != nullptr, "editor rectangle given");
        if (rect == nullptr)
            return report.finish();
        const int width = rect->right - rect->left;
        const int height = rect->bottom - rect->top;
        report.checkEqual (width, 2174, "editor width at the remembered 200 %");
        report.checkEqual (height, 884, "editor height at the remembered 200 %");

        // The host's window, sized from the rectangle, with the editor opened inside it.
        const Window hostWindow =
            XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, static_cast<unsigned> (width),
                                 static_cast<unsigned> (height), 0, 0, 0);
        XStoreName (display, hostWindow, "VST host");
        XMapWindow (display, hostWindow);
        XSync (display, False);

        report.checkEqual (effect.dispatch (Vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (hostWindow)), 1,
                           "editor opens in the host window");
        idleFor (effect, display, std::chrono::milliseconds (1500));

        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned childCount = 0;
        XQueryTree (display, hostWindow, &root, &parent, &children, &childCount);
        report.checkEqual (childCount, 1u, "the editor's window is a child of the host window");
        if (children != nullptr)
            XFree (children);

        const Picture picture = capture (display, hostWindow, width, height);
        const size_t colours = countColours (picture);
        std::printf ("editor in the host window: %d x %d pixels, %zu colours\n", picture.width, picture.height,
                     colours);
        report.check (colours > 16, "the editor painted its controls into the host window");
        report.check (savePng (picture, argv[2]), std::string ("picture saved to ") + argv[2]);

        // The host resizes its window as the editor asks.
        vst2HostState().onSizeWindow = [display, hostWindow] (int w, int h)
        {
            XResizeWindow (display, hostWindow, static_cast<unsigned> (w), static_cast<unsigned> (h));
            XSync (display, False);
        };
        report.check (chooseZoom (effect, display, hostWindow, 2, 0) && lastRequestIs (1087, 442),
                      "choosing 100 % from the context menu asks the host for 1087 x 442");
        const int menuWidthAt200 = lastMenuWidth;
        report.check (chooseZoom (effect, display, hostWindow, 1, 3) && lastRequestIs (2174, 884),
                      "choosing 200 % again asks the host for 2174 x 884");
        std::printf ("context menu width: %d at 200 %%, %d at 100 %%\n", menuWidthAt200, lastMenuWidth);
        report.check (lastMenuWidth > 0 && std::abs (menuWidthAt200 - 2 * lastMenuWidth) <= 4,
                      "the context menu is drawn at the window's zoom (twice as wide at 200 %)");
        idleFor (effect, display, std::chrono::milliseconds (500)); // let it repaint at the new size
        const Picture zoomed = capture (display, hostWindow, 2174, 884);
        report.check (zoomed.width == 2174 && countColours (zoomed) > 16, "the editor painted itself at 200 % again");
        report.check (readText (settingsFile (home)).find ("val=\"200\"") != std::string::npos,
                      "the settings file remembers the last choice, 200 %");
        vst2HostState().onSizeWindow = nullptr;

        // A drag of the Cutoff knob (at 577, 40, 48 wide, at 200 %): the host hears one begin, the moves, one end.
        vst2HostState().edits.clear();
        int knobX = 0, knobY = 0;
        Window child = 0;
        XTranslateCoordinates (display, hostWindow, DefaultRootWindow (display), (577 + 24) * 2, (40 + 24) * 2, &knobX,
                               &knobY, &child);
        XTestFakeMotionEvent (display, -1, knobX, knobY, 0);
        XFlush (display);
        idleFor (effect, display, std::chrono::milliseconds (200));
        XTestFakeButtonEvent (display, Button1, True, 0);
        for (int step = 1; step <= 5; ++step)
        {
            idleFor (effect, display, std::chrono::milliseconds (60));
            XTestFakeMotionEvent (display, -1, knobX, knobY - 12 * step, 0);
            XFlush (display);
        }
        idleFor (effect, display, std::chrono::milliseconds (100));
        XTestFakeButtonEvent (display, Button1, False, 0);
        XFlush (display);
        // Under load the release may reach the window well after 200 ms: wait for the end of the gesture (or the
        // time-out), then for any stray edit after it.
        idleUntil (effect, display,
                   [] { return ! vst2HostState().edits.empty() && vst2HostState().edits.back() == "end 44"; });
        idleFor (effect, display, std::chrono::milliseconds (200));
        const auto& edits = vst2HostState().edits;
        std::string seen;
        for (const auto& edit : edits)
            seen += (seen.empty() ? "" : ", ") + edit;
        std::printf ("the drag told the host: %s\n", seen.c_str());
        const bool bracketed = edits.size() >= 3 && edits.front() == "begin 44" && edits.back() == "end 44"
                               && std::all_of (edits.begin() + 1, edits.end() - 1,
                                               [] (const std::string& e) { return e == "automate 44"; });
        report.check (bracketed, "a drag of a knob is one begin edit, its moves, one end edit");

        // The keys typed into the program's name reach it: the editor takes the keyboard focus.
        report.check (renameByTyping (effect, display, hostWindow, 2, "typed name 7"),
                      "a name typed after Rename... becomes the program's name");

        effect.dispatch (Vst2::effEditClose);
        idleFor (effect, display, std::chrono::milliseconds (100));
        XDestroyWindow (display, hostWindow);
        XSync (display, False);
    }

    if (windowManager > 0)
    {
        kill (windowManager, SIGTERM);
        waitpid (windowManager, nullptr, 0);
    }
    XCloseDisplay (display);
    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return report.finish();
}

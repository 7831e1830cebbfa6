// Opens the VST 2.4 editor inside a host window of its own on X11, as Linux hosts embed it, and saves a picture.
//
//   quon_vst2_editor_x11 <path of the VST library> <picture.png>      (needs an X display, e.g. under xvfb-run)
#include "PluginLibrary.h"
#include "TestReport.h"
#include "Vst2TestHost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <set>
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
unsigned char channelByte(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = __builtin_ctzl(mask);
    const unsigned long maximum = mask >> shift;
    return (unsigned char)(((pixel & mask) >> shift) * 255 / maximum);
}

Picture capture(Display* display, Window window, int width, int height)
{
    Picture picture;
    XImage* image = XGetImage(display, window, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;

    picture.width = width;
    picture.height = height;
    picture.rgb.reserve((size_t)width * (size_t)height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            for (const unsigned long mask : {image->red_mask, image->green_mask, image->blue_mask})
                picture.rgb.push_back(channelByte(pixel, mask));
        }
    XDestroyImage(image);
    return picture;
}

size_t countColours(const Picture& picture)
{
    std::set<unsigned> colours;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        colours.insert((unsigned)picture.rgb[i] << 16 | (unsigned)picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
    return colours.size();
}

bool savePng(const Picture& picture, const char* path)
{
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, (png_uint_32)picture.width, (png_uint_32)picture.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.rgb.data() + (size_t)y * (size_t)picture.width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// X errors are reported and survived, as hosts' toolkits do (Xlib's default handler would end the process).
int xErrors = 0;
int reportXError(Display* display, XErrorEvent* error)
{
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof(text));
    std::printf("X error: %s (request %d, resource 0x%lx)\n", text, error->request_code, error->resourceid);
    ++xErrors;
    return 0;
}

// The host's side of an open editor: keeps the X connection and calls effEditIdle, as hosts do from their GUI loop.
void idleFor(const Vst2TestEffect& effect, Display* display, std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
        }
        effect.dispatch(Vst2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::printf("usage: %s <VST library> <picture.png>\n", argv[0]);
        return 2;
    }

    TestReport report;
    XSetErrorHandler(reportXError);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::printf("no X display\n");
        return 2;
    }

    PluginLibrary library(argv[1]);
    auto entryPoint = reinterpret_cast<Vst2EntryPoint>(library.find("VSTPluginMain"));
    report.check(entryPoint != nullptr, std::string("library loads and exports VSTPluginMain ") + library.error());
    if (entryPoint == nullptr)
        return report.finish();

    {
        Vst2TestEffect effect(entryPoint);
        Vst2::ERect* rect = nullptr;
        effect.dispatch(Vst2::effEditGetRect, 0, 0, &rect);
        report.check(rect != nullptr, "editor rectangle given");
        if (rect == nullptr)
            return report.finish();
        const int width = rect->right - rect->left;
        const int height = rect->bottom - rect->top;

        // The host's window, sized from the rectangle, with the editor opened inside it.
        const Window hostWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, (unsigned)width,
                                                      (unsigned)height, 0, 0, 0);
        XStoreName(display, hostWindow, "VST host");
        XMapWindow(display, hostWindow);
        XSync(display, False);

        report.checkEqual(effect.dispatch(Vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(hostWindow)), 1,
                          "editor opens in the host window");
        idleFor(effect, display, std::chrono::milliseconds(1500));

        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned childCount = 0;
        XQueryTree(display, hostWindow, &root, &parent, &children, &childCount);
        report.checkEqual(childCount, 1u, "the editor's window is a child of the host window");
        if (children != nullptr)
            XFree(children);

        const Picture picture = capture(display, hostWindow, width, height);
        const size_t colours = countColours(picture);
        std::printf("editor in the host window: %d x %d pixels, %zu colours\n", picture.width, picture.height, colours);
        report.check(colours > 16, "the editor painted its controls into the host window");
        report.check(savePng(picture, argv[2]), std::string("picture saved to ") + argv[2]);

        effect.dispatch(Vst2::effEditClose);
        idleFor(effect, display, std::chrono::milliseconds(100));
        XDestroyWindow(display, hostWindow);
        XSync(display, False);
    }

    XCloseDisplay(display);
    return report.finish();
}

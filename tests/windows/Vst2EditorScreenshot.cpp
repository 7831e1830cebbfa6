// Opens the plug-in's editor in a window of this host, as a Windows VST host does, and saves what the screen shows.
//
//   quon_vst2_editor_screenshot <VST library> <PNG file to write>
//
// The host makes a top-level window of the size effEditGetRect reports, hands it to effEditOpen, runs its
// message loop with effEditIdle for a while, then copies the window's client area from the screen into a PNG.
#include "PluginLibrary.h"
#include "TestReport.h"
#include "Vst2TestHost.h"

#include <png.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr int editorWidth = 1087;
constexpr int editorHeight = 442;
// Long enough for the first paint of every control under wine on a slow machine.
constexpr DWORD settleMilliseconds = 2000;
// The skin pictures have hundreds of colours; a failed paint leaves one or two (background, frame).
constexpr size_t fewestColoursOfAPaintedEditor = 64;

LRESULT CALLBACK hostWindowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA (window, message, wParam, lParam);
}

HWND createHostWindow (int clientWidth, int clientHeight)
{
    WNDCLASSA windowClass {};
    windowClass.lpfnWndProc = hostWindowProc;
    windowClass.hInstance = GetModuleHandleA (nullptr);
    windowClass.lpszClassName = "QuonTestHostWindow";
    windowClass.hCursor = LoadCursor (nullptr, IDC_ARROW);
    RegisterClassA (&windowClass);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame { 0, 0, clientWidth, clientHeight };
    AdjustWindowRect (&frame, style, FALSE);
    HWND window = CreateWindowA (windowClass.lpszClassName, "Quon", style, 0, 0, frame.right - frame.left,
                                 frame.bottom - frame.top, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window != nullptr)
    {
        ShowWindow (window, SW_SHOWNORMAL);
        UpdateWindow (window);
    }
    return window;
}

void runMessageLoop (const Vst2TestEffect& effect, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds)
    {
        MSG message;
        while (PeekMessageA (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageA (&message);
        }
        effect.dispatch (Vst2::effEditIdle);
        Sleep (15);
    }
}

// The client area of the window as the screen shows it, as 8-bit BGRA rows from the top.
std::vector<uint8_t> captureClientArea (HWND window, int& width, int& height)
{
    RECT client;
    GetClientRect (window, &client);
    width = client.right - client.left;
    height = client.bottom - client.top;
    POINT origin { 0, 0 };
    ClientToScreen (window, &origin);

    HDC screen = GetDC (nullptr);
    HDC memory = CreateCompatibleDC (screen);
    HBITMAP bitmap = CreateCompatibleBitmap (screen, width, height);
    HGDIOBJ previous = SelectObject (memory, bitmap);
    BitBlt (memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    SelectObject (memory, previous);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint8_t> pixels (static_cast<size_t> (width) * static_cast<size_t> (height) * 4);
    GetDIBits (memory, bitmap, 0, static_cast<UINT> (height), pixels.data(), &info, DIB_RGB_COLORS);

    DeleteObject (bitmap);
    DeleteDC (memory);
    ReleaseDC (nullptr, screen);

    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255; // the screen has no alpha
    return pixels;
}

size_t countColours (const std::vector<uint8_t>& bgra)
{
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < bgra.size(); i += 4)
        colours.insert (static_cast<uint32_t> (bgra[i]) | (static_cast<uint32_t> (bgra[i + 1]) << 8)
                        | (static_cast<uint32_t> (bgra[i + 2]) << 16));
    return colours.size();
}

bool writePng (const std::string& path, const std::vector<uint8_t>& bgra, int width, int height)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32> (width);
    image.height = static_cast<png_uint_32> (height);
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file (&image, path.c_str(), 0, bgra.data(), 0, nullptr) != 0;
}

BOOL CALLBACK countChildWindow (HWND child, LPARAM visibleChildren)
{
    if (IsWindowVisible (child))
        ++*reinterpret_cast<int*> (visibleChildren);
    return TRUE;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::printf ("usage: %s <VST library> <PNG file>\n", argv[0]);
        return 2;
    }

    TestReport report;
    PluginLibrary library (argv[1]);
    report.check (library.isOpen(), std::string ("library loads: ") + library.error());
    auto entryPoint = reinterpret_cast<Vst2EntryPoint> (library.find ("VSTPluginMain"));
    report.check (entryPoint != nullptr, "library exports VSTPluginMain");
    if (entryPoint == nullptr)
        return report.finish();

    Vst2TestEffect effect (entryPoint);
    report.check (effect.isOpen(), "the entry point returns an effect");
    if (! effect.isOpen())
        return report.finish();
    report.check ((effect.record().flags & Vst2::effFlagsHasEditor) != 0, "the effect has an editor");

    Vst2::ERect* rect = nullptr;
    effect.dispatch (Vst2::effEditGetRect, 0, 0, &rect);
    report.check (rect != nullptr, "effEditGetRect gives a rectangle");
    if (rect == nullptr)
        return report.finish();
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    report.checkEqual (width, editorWidth, "editor width");
    report.checkEqual (height, editorHeight, "editor height");

    HWND window = createHostWindow (width, height);
    report.check (window != nullptr, "the host window opens");
    if (window == nullptr)
        return report.finish();

    report.check (effect.dispatch (Vst2::effEditOpen, 0, 0, window) != 0, "effEditOpen answers 1");
    runMessageLoop (effect, settleMilliseconds);

    int visibleChildren = 0;
    EnumChildWindows (window, countChildWindow, reinterpret_cast<LPARAM> (&visibleChildren));
    report.check (visibleChildren > 0, "the editor shows a window inside the host's window");

    int shotWidth = 0;
    int shotHeight = 0;
    const auto pixels = captureClientArea (window, shotWidth, shotHeight);
    const size_t colours = countColours (pixels);
    std::printf ("editor %dx%d, %zu colours on screen\n", shotWidth, shotHeight, colours);
    report.check (colours >= fewestColoursOfAPaintedEditor, "the editor has painted its skin");
    report.check (writePng (argv[2], pixels, shotWidth, shotHeight), std::string ("screenshot written to ") + argv[2]);

    effect.dispatch (Vst2::effEditClose);
    runMessageLoop (effect, 100);
    DestroyWindow (window);
    return report.finish();
}

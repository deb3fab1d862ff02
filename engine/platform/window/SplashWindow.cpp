/*
 * Shows a splash image in a bare Xlib window, with a second back end that only records the calls
 * it gets. The X11 object owns its display connection for its whole life, and Create has to
 * succeed before Show, Hide or Draw, which all use the window it makes. Draw sets the opacity,
 * fits the window to the image and passes the image to Blit, which converts it into a buffer
 * shared with an XImage and copies that to the window.
 */
#include "engine/platform/window/SplashWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstring>
#include <vector>

namespace platform
{

bool NullSplashWindow::Create(const std::string& className, const std::string& caption, int x, int y, int width,
                              int height)
{
    Created = true;
    // Stored as edges: 640 x 480 at 100, 50 gives {100, 50, 740, 530}. Later draws change X, Y,
    // Width and Height but leave this alone.
    CreatedAt = {x, y, x + width, y + height};
    ClassName = className;
    Caption = caption;
    X = x;
    Y = y;
    Width = width;
    Height = height;
    return true;
}

void NullSplashWindow::Draw(const Image* image, int x, int y, uint8_t fade)
{
    // A null image still counts as a draw and updates the fade, but the last position and size
    // stay.
    ++Draws;
    LastFade = fade;
    if (image)
    {
        X = x;
        Y = y;
        Width = image->Width;
        Height = image->Height;
    }
}

namespace
{

class X11SplashWindow : public SplashWindow
{
public:
    explicit X11SplashWindow(Display* display) : Dpy(display) {}

    ~X11SplashWindow() override
    {
        // XDestroyImage would free the data pointer too, so it is cleared first. The connection
        // closes last because the calls before it still need it.
        if (Img)
        {
            Img->data = nullptr;  // the pixels belong to Pixels
            XDestroyImage(Img);
        }
        if (Gc)
            XFreeGC(Dpy, Gc);
        if (Win)
            XDestroyWindow(Dpy, Win);
        XCloseDisplay(Dpy);
    }

    Rect MonitorRect() override
    {
        Screen* s = DefaultScreenOfDisplay(Dpy);
        return {0, 0, WidthOfScreen(s), HeightOfScreen(s)};
    }

    Rect WorkArea() override
    {
        // With only-if-exists True the result is None when nothing on the server has ever used
        // this name, and the whole screen is returned instead.
        Atom workarea = XInternAtom(Dpy, "_NET_WORKAREA", True);
        if (workarea != None)
        {
            Atom type;
            int format;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(Dpy, DefaultRootWindow(Dpy), workarea, 0, 4, False, XA_CARDINAL, &type, &format,
                                   &count, &after, &data) == Success &&
                data && count >= 4 && format == 32)
            {
                // Xlib delivers format 32 properties as an array of C long, even where long has 64
                // bits. The four values are x, y, width and height, so 0, 27, 1920, 1053 becomes
                // the edges 0, 27, 1920, 1080.
                long* v = reinterpret_cast<long*>(data);
                Rect r{int(v[0]), int(v[1]), int(v[0] + v[2]), int(v[1] + v[3])};
                XFree(data);
                return r;
            }
            if (data)
                XFree(data);
        }
        return MonitorRect();
    }

    bool Create(const std::string& className, const std::string& caption, int x, int y, int width,
                int height) override
    {
        int screen = DefaultScreen(Dpy);
        XSetWindowAttributes attrs = {};
        attrs.override_redirect = True;  // no frame, no taskbar entry, above ordinary windows
        attrs.background_pixel = BlackPixel(Dpy, screen);
        Win = XCreateWindow(Dpy, RootWindow(Dpy, screen), x, y, unsigned(width), unsigned(height), 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attrs);
        if (!Win)
            return false;
        XStoreName(Dpy, Win, caption.c_str());
        XClassHint hint;
        // XClassHint takes non-const char pointers, hence the writable, terminated copy. It only
        // has to live until XSetClassHint returns.
        std::vector<char> cls(className.begin(), className.end());
        cls.push_back('\0');
        hint.res_name = cls.data();
        hint.res_class = cls.data();
        XSetClassHint(Dpy, Win, &hint);
        Atom type = XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE", False);
        Atom splash = XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE_SPLASH", False);
        XChangeProperty(Dpy, Win, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&splash), 1);
        // Must be a long, not a pid_t: Xlib reads format 32 property data in units of long.
        long pid = static_cast<long>(::getpid());
        Atom pidAtom = XInternAtom(Dpy, "_NET_WM_PID", False);
        XChangeProperty(Dpy, Win, pidAtom, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
        Gc = XCreateGC(Dpy, Win, 0, nullptr);
        // Xlib buffers requests; the flush sends them now instead of at some later call.
        XFlush(Dpy);
        return true;
    }

    void Show() override
    {
        XMapRaised(Dpy, Win);
        XFlush(Dpy);
    }

    void Hide() override
    {
        XUnmapWindow(Dpy, Win);
        XFlush(Dpy);
    }

    void Draw(const Image* image, int x, int y, uint8_t fade) override
    {
        // A constant opacity is the window's own; compositors read it from this property.
        Atom opacity = XInternAtom(Dpy, "_NET_WM_WINDOW_OPACITY", False);
        // Repeats the byte four times to stretch 0..255 over the full 32-bit range: 128 (0x80)
        // becomes 0x80808080 and 255 becomes 0xFFFFFFFF.
        unsigned long value = static_cast<unsigned long>(fade) * 0x01010101ul;
        XChangeProperty(Dpy, Win, opacity, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&value), 1);
        // Without a usable image only the opacity changes; the window keeps its place and
        // contents. Blit relies on this check for positive sizes.
        if (image && image->Width > 0 && image->Height > 0)
        {
            XMoveResizeWindow(Dpy, Win, x, y, unsigned(image->Width), unsigned(image->Height));
            Blit(*image);
        }
        XFlush(Dpy);
    }

    bool PumpMessage() override
    {
        // XNextEvent blocks on an empty queue, so it is called only when an event is pending. At
        // most one event is taken, and dropped, per call.
        if (XPending(Dpy) > 0)
        {
            XEvent e;
            XNextEvent(Dpy, &e);
        }
        return true;
    }

private:
    // The image's own alpha over opaque black, as 32-bit pixels of the default visual.
    void Blit(const Image& image)
    {
        if (!Img || ImgW != image.Width || ImgH != image.Height)
        {
            if (Img)
            {
                // This image points into Pixels, so it has to be detached and destroyed before the
                // assign below can reallocate that storage.
                Img->data = nullptr;
                XDestroyImage(Img);
            }
            ImgW = image.Width;
            ImgH = image.Height;
            Pixels.assign(size_t(ImgW) * ImgH, 0);
            Visual* visual = DefaultVisual(Dpy, DefaultScreen(Dpy));
            // The XImage uses the memory of Pixels directly, without a copy. The final 0 lets Xlib
            // work out the row length from the width and the 32-bit padding.
            Img = XCreateImage(Dpy, visual, unsigned(DefaultDepth(Dpy, DefaultScreen(Dpy))), ZPixmap, 0,
                               reinterpret_cast<char*>(Pixels.data()), unsigned(ImgW), unsigned(ImgH), 32, 0);
            if (!Img)
                return;
            for (size_t i = 0; i < Pixels.size(); ++i)
            {
                const uint8_t* p = &image.Rgba[i * 4];
                uint32_t a = p[3];
                // Blending over black is just scaling by alpha, rounded down: 200, 100, 50 at
                // alpha 128 gives 100, 50, 25, packed as 0x00643219.
                uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
                Pixels[i] = (r << 16) | (g << 8) | b;
            }
        }
        XPutImage(Dpy, Win, Gc, Img, 0, 0, 0, 0, unsigned(ImgW), unsigned(ImgH));
    }

    Display* Dpy;
    Window Win = 0;
    GC Gc = nullptr;
    // Its data pointer refers to Pixels, so it has to be cleared before each XDestroyImage.
    XImage* Img = nullptr;
    std::vector<uint32_t> Pixels;
    int ImgW = 0, ImgH = 0;
};

}  // namespace

void PrepareSplashThreading()
{
    XInitThreads();
}

std::unique_ptr<SplashWindow> CreateX11SplashWindow()
{
    // A null name makes Xlib use the DISPLAY environment variable. The new object takes over the
    // connection and closes it in its destructor.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    return std::make_unique<X11SplashWindow>(display);
}

}  // namespace platform

#pragma once
// The interface elements a frame draws, as rectangles in game pixels (origin top left, y down),
// and the layout faults a player would see among them: a panel outside the view, two panels
// over each other. Works on any device: it reads the elements, not the pixels.

#include <functional>
#include <string>
#include <vector>

class Engine;
class GUIBase;

namespace qwtest
{

struct GuiRect
{
    const GUIBase* Element = nullptr;
    std::string What; // kind, texture or text, and the element's name
    float Left = 0.0f, Top = 0.0f, Right = 0.0f, Bottom = 0.0f;

    float Width() const { return Right - Left; }
    float Height() const { return Bottom - Top; }
};

// Every element the GUI manager would draw now (active, visible, not fully clear), the cursor
// stack left out; a text by the box of its laid-out glyphs, an image by its size around its
// centre (rotation left out). In draw order.
std::vector<GuiRect> DrawnGuiRects(const Engine& engine);

// What the checks leave out: elements that follow the pointer, scrolling pictures, ...
using GuiRectFilter = std::function<bool(const GuiRect&)>;

// One line per fault: an element reaching more than a pixel outside the view of width x height,
// or two elements overlapping by more than a pixel each way where neither holds the other.
// Elements wholly outside the view, of no size, or under a backdrop of a higher z-order that
// holds them are not seen and not checked.
// Elements covering most of the view (backdrops, fades, borders) hold everything and are
// checked for the view only. Elements the filter accepts are left out of both checks.
std::vector<std::string> LayoutFaults(const std::vector<GuiRect>& rects, float width, float height,
                                      const GuiRectFilter& skip = {});

// The rectangles, one a line, for a failure message.
std::string Describe(const std::vector<GuiRect>& rects);

// WCAG relative luminance of an sRGB colour (0 .. 255 a channel) and the contrast ratio of two
// (1 .. 21).
double RelativeLuminance(int r, int g, int b);
double ContrastRatio(double luminanceA, double luminanceB);

} // namespace qwtest

/*
 * Turns the GUI manager's elements into pixel rectangles in draw order and looks for layout faults
 * among them. DrawnGuiRects filters, sorts and measures the elements; LayoutFaults takes such a
 * list, drops what cannot be seen, then tests the rest against the view and against each other.
 * The rectangles keep pointers to their elements, whose colour and z-order LayoutFaults reads, so
 * the elements must outlive the list. The luminance functions stand apart and work on plain
 * channel values.
 */
#include "tests/support/GuiLayout.h"

#include "engine/app/Engine.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/FontLibrary.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace qwtest
{

namespace
{

// Tolerance in pixels: an edge at -1 still counts as inside the view, and an overlap of exactly 1
// is no fault.
constexpr float kSlack = 1.0f;

// The slack applies to each side, so two nearly equal rectangles hold each other.
bool Holds(const GuiRect& outer, const GuiRect& inner)
{
    return inner.Left >= outer.Left - kSlack && inner.Right <= outer.Right + kSlack && inner.Top >= outer.Top - kSlack &&
           inner.Bottom <= outer.Bottom + kSlack;
}

std::string Name(const GuiRect& r)
{
    std::ostringstream out;
    out << r.What << " [" << r.Left << ", " << r.Top << " .. " << r.Right << ", " << r.Bottom << "]";
    return out.str();
}

// Undoes the sRGB transfer curve. The branches meet between 10 (0.0392, divided by 12.92) and 11
// (0.0431, the power curve).
double Channel(int c)
{
    const double v = double(c) / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

std::vector<GuiRect> DrawnGuiRects(const Engine& engine)
{
    const GUIManager& gui = engine.GUI;
    std::vector<const GUIBase*> order;
    for (const GUIBase* element : gui.Elements())
        if (element && element->Active && element->Visible && element->Colour.a > 0.01f)
            order.push_back(element);
    // The sort must be stable: elements of equal z-order keep the manager's order, and
    // LayoutFaults relies on a later index being drawn later.
    std::stable_sort(order.begin(), order.end(), [](const GUIBase* a, const GUIBase* b) { return a->ZOrder < b->ZOrder; });
    const float height = float(DisplaySettings::Height);
    std::vector<GuiRect> rects;
    for (const GUIBase* element : order)
    {
        bool cursor = false;
        for (const CursorEntry& entry : gui.Cursors())
            cursor = cursor || entry.Image == element;
        if (cursor)
            continue;
        GuiRect r;
        r.Element = element;
        if (element->Kind == GUIKind::Text)
        {
            const auto* text = static_cast<const GUIText*>(element);
            // A text for which GlyphBox gives no box adds no rectangle.
            TextBox box;
            if (!text->GlyphBox(engine.Fonts, height, box))
                continue;
            r.Left = box.Left;
            r.Top = box.Top;
            r.Right = box.Right;
            r.Bottom = box.Bottom;
            r.What = "text \"" + text->Text.substr(0, 40) + "\" " + element->Name;
        }
        else if (element->Kind == GUIKind::Image || element->Kind == GUIKind::Button)
        {
            const auto* image = static_cast<const GUIImage*>(element);
            // The absolute value keeps Left <= Right for a negative size: -40 around x = 100 still
            // gives 80 .. 120.
            const float hw = 0.5f * std::fabs(image->Size.x), hh = 0.5f * std::fabs(image->Size.y);
            r.Left = image->Position.x - hw;
            r.Right = image->Position.x + hw;
            r.Top = image->Position.y - hh;
            r.Bottom = image->Position.y + hh;
            r.What = std::string(element->Kind == GUIKind::Button ? "button " : "image ") + image->TextureName + " " +
                     element->Name;
        }
        else
            continue;
        rects.push_back(r);
    }
    return rects;
}

std::vector<std::string> LayoutFaults(const std::vector<GuiRect>& rects, float width, float height,
                                      const GuiRectFilter& skip)
{
    std::vector<std::string> faults;
    // Points into rects, which must not change while the checks run.
    std::vector<const GuiRect*> checked;
    const float viewArea = width * height;
    // Compares areas, not clipped to the view: at 1280 x 720 the limit is 552960 square pixels, so
    // 1000 x 600 is a backdrop and 900 x 600 is not.
    auto backdrop = [&](const GuiRect& r) { return r.Width() * r.Height() >= 0.6f * viewArea; };
    for (size_t i = 0; i < rects.size(); ++i)
    {
        const GuiRect& r = rects[i];
        // Wholly outside the view nothing is seen (a portrait waiting beyond the edge), nor under
        // a page or screen drawn over it.
        bool unseen = r.Right <= 0.0f || r.Left >= width || r.Bottom <= 0.0f || r.Top >= height || r.Width() <= 0.0f ||
                      r.Height() <= 0.0f;
        // Only a later rectangle can cover this one, and it needs a strictly higher z-order and at
        // least 0.8 alpha: a faint fade hides nothing.
        for (size_t j = i + 1; j < rects.size() && !unseen; ++j)
            unseen = backdrop(rects[j]) && rects[j].Element->Colour.a >= 0.8f &&
                     rects[j].Element->ZOrder > r.Element->ZOrder && Holds(rects[j], r);
        // The filter comes after the cover test, so an element it leaves out can still hide those
        // beneath it.
        if (!unseen && (!skip || !skip(r)))
            checked.push_back(&r);
    }
    for (const GuiRect* r : checked)
        if (r->Left < -kSlack || r->Top < -kSlack || r->Right > width + kSlack || r->Bottom > height + kSlack)
        {
            // A backdrop a little larger than the view is drawn to the edges on purpose.
            const bool covers = backdrop(*r) && r->Left <= 0.0f && r->Top <= 0.0f && r->Right >= width &&
                                r->Bottom >= height;
            if (!covers)
                faults.push_back("outside the " + std::to_string(int(width)) + " x " + std::to_string(int(height)) +
                                 " view: " + Name(*r));
        }
    for (size_t i = 0; i < checked.size(); ++i)
        for (size_t j = i + 1; j < checked.size(); ++j)
        {
            const GuiRect& a = *checked[i];
            const GuiRect& b = *checked[j];
            if (backdrop(a) || backdrop(b) || Holds(a, b) || Holds(b, a))
                continue;
            // The size of the shared area, negative when the two lie apart: 0 .. 100 and 90 .. 200
            // share 10, 0 .. 100 and 150 .. 200 give -50.
            const float w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
            const float h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
            if (w > kSlack && h > kSlack)
                faults.push_back("overlap: " + Name(a) + " and " + Name(b));
        }
    return faults;
}

std::string Describe(const std::vector<GuiRect>& rects)
{
    std::string out;
    for (const GuiRect& r : rects)
        out += "  " + Name(r) + "\n";
    return out;
}

// The weights add up to 1, so white gives 1 and black 0.
double RelativeLuminance(int r, int g, int b)
{
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}

// The order of the arguments does not matter. The 0.05 keeps the divisor above zero: white on
// black is 1.05 / 0.05 = 21.
double ContrastRatio(double luminanceA, double luminanceB)
{
    const double hi = std::max(luminanceA, luminanceB), lo = std::min(luminanceA, luminanceB);
    return (hi + 0.05) / (lo + 0.05);
}

} // namespace qwtest

#pragma once
// The drawing surface the picture generators share: straight RGBA pixels with source-over
// blending, filled boxes, and text in the game's font once a generator has opened it.

#include "engine/platform/assets/FontRasterizer.h"
#include "engine/platform/assets/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gen
{

struct Rgba
{
    float r, g, b, a; // 0..255
};


constexpr Rgba kClear{0, 0, 0, 0};

class Canvas
{
public:
    Canvas(int width, int height) : W(width), H(height), Pixels(size_t(width) * height, kClear) {}

    // Source-over blend of c with its alpha scaled by coverage (0..1).
    void Blend(int x, int y, Rgba c, float coverage = 1.0f)
    {
        if (x < 0 || y < 0 || x >= W || y >= H)
            return;
        Rgba& d = Pixels[size_t(y) * W + x];
        const float sa = c.a / 255.0f * coverage, da = d.a / 255.0f;
        const float oa = sa + da * (1.0f - sa);
        if (oa <= 0.0f)
            return;
        auto mix = [&](float s, float t) { return (s * sa + t * da * (1.0f - sa)) / oa; };
        d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), oa * 255.0f};
    }
    void Fill(int x0, int y0, int x1, int y1, Rgba c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Blend(x, y, c);
    }
    // A filled box with a frame of the given thickness.
    void Box(int x0, int y0, int x1, int y1, Rgba fill, Rgba frame, int thickness)
    {
        Fill(x0, y0, x1, y1, frame);
        Fill(x0 + thickness, y0 + thickness, x1 - thickness, y1 - thickness, fill);
    }

    platform::Image ToImage() const
    {
        platform::Image image;
        image.Width = W;
        image.Height = H;
        image.Rgba.resize(Pixels.size() * 4);
        for (size_t i = 0; i < Pixels.size(); ++i)
        {
            const Rgba& p = Pixels[i];
            const float v[4] = {p.r, p.g, p.b, p.a};
            for (int k = 0; k < 4; ++k)
                image.Rgba[i * 4 + k] = uint8_t(std::fmax(0.0f, std::fmin(255.0f, v[k] + 0.5f)));
        }
        return image;
    }

    int W, H;
    std::vector<Rgba> Pixels;
};

inline std::unique_ptr<platform::FontRasterizer> gRasterizer;
inline std::unique_ptr<platform::FontFace> gFace;

// The height Text draws at: `height`, or less when the text would be wider than maxWidth; the
// height itself without a font.
inline int FittedHeight(const std::string& text, int height, float maxWidth)
{
    if (!gFace || !gFace->SetCharSize(0, long(height) * 64 * 4 / 3, 72, 72))
        return height;
    long width = 0;
    platform::GlyphBitmap probe;
    for (char ch : text)
        if (gFace->RenderChar(uint8_t(ch), probe))
            width += probe.AdvanceX;
    if (float(width) / 64.0f > maxWidth)
        height = std::max(4, int(float(height) * maxWidth * 64.0f / float(width)));
    return height;
}

// How wide Text draws the text at that height (no shrinking); 0 without a font.
inline float TextWidth(const std::string& text, int height)
{
    if (!gFace || !gFace->SetCharSize(0, long(height) * 64 * 4 / 3, 72, 72))
        return 0.0f;
    long width = 0;
    platform::GlyphBitmap probe;
    for (char ch : text)
        if (gFace->RenderChar(uint8_t(ch), probe))
            width += probe.AdvanceX;
    return float(width) / 64.0f;
}

// Text centred on (cx, cy), its capitals about `height` pixels tall, made smaller when it would
// be wider than maxWidth; nothing without a font.
inline void Text(Canvas& canvas, const std::string& text, float cx, float cy, int height, Rgba colour, float maxWidth = 1e9f)
{
    height = FittedHeight(text, height, maxWidth);
    if (!gFace || !gFace->SetCharSize(0, long(height) * 64 * 4 / 3, 72, 72))
        return;
    std::vector<platform::GlyphBitmap> glyphs(text.size());
    long advance = 0;
    int top = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        gFace->RenderChar(uint8_t(text[i]), glyphs[i]);
        advance += glyphs[i].AdvanceX;
        top = std::max(top, glyphs[i].Top);
    }
    float pen = cx - float(advance) / 128.0f;
    const int baseline = int(std::lround(cy + float(top) * 0.5f));
    for (const platform::GlyphBitmap& g : glyphs)
    {
        const int left = int(std::lround(pen)) + g.Left;
        for (int y = 0; y < g.Rows; ++y)
            for (int x = 0; x < g.Width; ++x)
                canvas.Blend(left + x, baseline - g.Top + y, colour, float(g.Pixels[size_t(y) * g.Width + x]) / 255.0f);
        pen += float(g.AdvanceX) / 64.0f;
    }
}


} // namespace gen

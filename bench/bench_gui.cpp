// A 2 000-character text block (40 lines of 50) laid out alone, and laid out and drawn through
// the GUI pass, on the null device (the CPU side: layout, instance records, device calls) and,
// with a display, on the OpenGL device (driver calls as well). The draws counter is the number
// of draw calls per frame: one per glyph that is not a space.

#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/FontLibrary.h"
#include "engine/graphics/gui/GUIText.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/window/NullWindowHost.h"
#include "engine/platform/window/WindowHost.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

std::string TextBlock()
{
    std::string text;
    for (int line = 0; line < 40; ++line)
    {
        for (int i = 0; i < 49; ++i)
            text += char(33 + (line * 7 + i * 13) % 94);
        text += '\n';
    }
    return text; // 40 x 50 = 2 000 characters
}

// Graphics on one kind of window at a time, with the font loaded.
struct GuiBench
{
    std::unique_ptr<platform::WindowHost> Window;
    FontLibrary Fonts;
    int32_t Font = FontLibrary::NoFont;
    bool Gl = false;
    bool Ready = false;

    bool Use(bool gl)
    {
        if (Ready && Gl == gl)
            return true;
        Stop();
        Gl = gl;
        Window = gl ? platform::CreateSdlWindowHost("GameWindow")
                    : std::unique_ptr<platform::WindowHost>(new platform::NullWindowHost());
        if (!Window ||
            !Window->CreateMainWindow("GameWindow", "GUI bench", DisplaySettings::Width, DisplaySettings::Height) ||
            !Graphics::Init(*Window))
            return false;
        Graphics::LoadPrimitives();
        Fonts.Init();
        Font = Fonts.LoadFont("Assets\\Fonts\\TER_____.ttf");
        Ready = Font != FontLibrary::NoFont;
        return Ready;
    }

    void Stop()
    {
        if (!Window)
            return;
        Fonts.Clear();
        Graphics::ReleaseSceneResources();
        Graphics::Shutdown();
        Window->DestroyMainWindow();
        Window.reset();
        Ready = false;
    }

    ~GuiBench() { Stop(); }
};

GuiBench& Bench()
{
    static GuiBench bench;
    return bench;
}

void BM_TextLayout2000(benchmark::State& state)
{
    GuiBench& bench = Bench();
    if (!bench.Use(false))
    {
        state.SkipWithError("no font");
        return;
    }
    GUIText text(bench.Font);
    text.SetText(TextBlock());
    text.SetPosition(Vec2(40.0f, 60.0f));
    std::vector<GlyphQuad> quads;
    for (auto _ : state)
    {
        text.Layout(bench.Fonts, quads);
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["glyphs"] = double(quads.size());
}

void DrawText(benchmark::State& state, bool gl)
{
    GuiBench& bench = Bench();
    if (gl && !std::getenv("DISPLAY"))
    {
        state.SkipWithError("no display");
        return;
    }
    if (!bench.Use(gl))
    {
        state.SkipWithError("no graphics or no font");
        return;
    }
    GUIText text(bench.Font);
    text.SetText(TextBlock());
    text.SetPosition(Vec2(40.0f, 60.0f));
    Graphics::Device.BindMainTarget();
    uint32_t draws = 0;
    for (auto _ : state)
    {
        Graphics::BeginFrame();
        Graphics::BeginGUIPass();
        text.DrawWith(bench.Fonts);
        Graphics::EndGUIPass();
        draws = Graphics::DrawCount;
        Graphics::Present();
    }
    state.counters["draws"] = double(draws);
}

void BM_TextDraw2000_NullDevice(benchmark::State& state)
{
    DrawText(state, false);
}

void BM_TextDraw2000_OpenGL(benchmark::State& state)
{
    DrawText(state, true);
}

} // namespace

BENCHMARK(BM_TextLayout2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextDraw2000_NullDevice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextDraw2000_OpenGL)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    std::filesystem::current_path(QW_RUN_DIR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Bench().Stop();
    benchmark::Shutdown();
    return 0;
}

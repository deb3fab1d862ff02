#pragma once
// The program's entry: single-instance check, the main window, the start-up splash on its own
// thread, and the message loop that runs a frame whenever no window message is waiting.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/platform/window/WindowHost.h"

namespace platform
{
class InstanceLock;
class SplashWindow;
}  // namespace platform

// The hand-over between the main thread and the splash thread; changed only by exchange.
namespace SplashState
{
constexpr int32_t None = 0;
constexpr int32_t ThreadStarted = 1;
constexpr int32_t WindowCreated = 2;
constexpr int32_t FirstFrameShown = 3;
constexpr int32_t EngineReady = 4;
constexpr int32_t Gone = 5;
}  // namespace SplashState

extern std::atomic<int32_t> gSplashState;

// What the entry runs on: the window host, the instance lock (null: no check) and a maker of
// the splash window, called on the splash thread.
struct PlatformServices
{
    platform::WindowHost* Window = nullptr;
    platform::InstanceLock* Lock = nullptr;
    std::function<std::unique_ptr<platform::SplashWindow>()> MakeSplash;
};

constexpr const char* kWindowClass = "GameWindow";
constexpr const char* kWindowCaption = "Quarrowind - Tessaport";
constexpr const char* kSplashClass = "GameSplash";
constexpr const char* kSplashCaption = "Quarrowind - Tessaport - Splash";
constexpr const char* kSplashImagePath = "Assets\\Textures\\Icon_LoadSplash.png";

// Runs the game; returns the process exit code (1 for a second instance or a failed set-up).
int WinMain(PlatformServices& services);

// What the main window does with one message.
void GameWindowProc(const platform::WindowMessage& message);

void StartSplash(PlatformServices& services);
void SplashThreadMain(std::function<std::unique_ptr<platform::SplashWindow>()> makeSplash);
bool StartEngine(platform::WindowHost& window);
void StopEngine();

// Switches between the framed window of width x height and the borderless full screen.
void SetDisplayMode(int width, int height, bool fullScreen);

// The splash's opacity steps.
constexpr int kSplashFadeStep = 17;
uint8_t SplashFadeIn(uint8_t fade);
uint8_t SplashFadeOut(uint8_t fade);

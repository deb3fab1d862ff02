#pragma once
// The harness of the game-component tests (scenarios, presentation): the engine on the null
// window, input and sound, a scene built from readable source (through the authoring tool) or
// from scene text, frames stepped at a fixed frame time through the engine's own frame, and a
// recorder of every level event in the order delivered, as (frame, code, name). Key bytes and
// random draws are the test's.
//
// Frame 0 is the load frame; the components of a scene built then start (Init) in frame 1. An
// event queued in frame n's Init or Update is delivered in frame n + 2, one queued by a
// handler in frame n's event step in frame n + 1.
//
// A test that sets OnRealWindow before SetUp runs the same on a real window of the game
// resolution and the OpenGL device instead (skipped without a display), so its frames can be
// read back.

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/components/ComponentRegistry.h"
#include "engine/app/Engine.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/system/Clock.h"
#include "engine/platform/input/InputDevices.h"
#include "engine/platform/system/Random.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/window/WindowHost.h"
#include "game/rules/LevelEvent.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/TestEnvironment.h"
#include "tools/scene_source/SceneSource.h"

#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qwtest
{

struct LevelEventRecord
{
    int Frame = 0;
    int32_t Code = 0;
    std::string Name; // "-" for an event without data
};

// Logs every level event it hears; two recorders of one log are equal, so it is stored once.
class LevelEventRecorder final : public EventCallback
{
public:
    LevelEventRecorder(std::vector<LevelEventRecord>* log, const int* frame) : Log(log), Frame(frame) {}
    void Invoke(const EventType& event) const override
    {
        const std::string* name = LevelEventName(event);
        Log->push_back({*Frame, event.GetCode(), name ? *name : "-"});
    }
    EventCallback* Clone() const override { return new LevelEventRecorder(*this); }
    bool Equals(const EventCallback& other) const override
    {
        const auto* o = dynamic_cast<const LevelEventRecorder*>(&other);
        return o && o->Log == Log;
    }

private:
    std::vector<LevelEventRecord>* Log;
    const int* Frame;
};

class ScenarioHarness : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::WindowHost* window = &TestWindow();
        if (OnRealWindow)
        {
            if (!std::getenv("DISPLAY"))
                GTEST_SKIP() << "no display";
            RealWindow = platform::CreateSdlWindowHost("GameWindow");
            ASSERT_TRUE(RealWindow && RealWindow->CreateMainWindow("GameWindow", "Quarrowind - Tessaport",
                                                                   DisplaySettings::Width, DisplaySettings::Height));
            window = RealWindow.get();
        }
        Keyboard = nullptr;
        platform::SetInputDevicesFactory(
            []() -> std::unique_ptr<platform::InputDevices>
            {
                auto devices = std::make_unique<platform::NullInputDevices>();
                Keyboard = devices.get();
                return devices;
            });
        Draws().clear();
        DrawsTaken() = 0;
        platform::SetGameRandSource(&InjectedDraw);
        if (!OnRealWindow)
            TestWindow().CreateMainWindow("GameWindow", "Quarrowind - Tessaport", 1280, 720);
        platform::SetClockSource(&TestClock());
        AudioSystem::SetLibraryFactory([] { return platform::CreateNullSoundLibrary(); });
        engine = Engine::Instance();
        ASSERT_TRUE(engine->Init(*window));
        ASSERT_NE(Keyboard, nullptr);
        engine->Objects.ScenePath = FirstScene;
        BeginCapture();
        RunEngineFrame();
        LoadPrinted = EndCapture();
    }

    void TearDown() override
    {
        if (Capturing)
            EndCapture();
        // A GL error left behind is a fault of the frames just drawn.
        if (RealWindow && Graphics::Device.Gpu())
        {
            EXPECT_EQ(Graphics::Device.Gpu()->TakeErrorCount(), 0u);
        }
        SetGamePaused(false);
        Engine::Shutdown();
        platform::SetClockSource(nullptr);
        platform::SetGameRandSource(nullptr);
        platform::SetInputDevicesFactory(nullptr);
        Keyboard = nullptr;
        if (RealWindow)
        {
            RealWindow->DestroyMainWindow();
            RealWindow.reset();
        }
    }

    // Called after every frame stepped (the load frame too): a test may look at the frame just drawn.
    virtual void AfterFrame() {}

    // Builds the objects of readable source into the running (empty) scene.
    void LoadReadable(const std::string& readable)
    {
        const scenesource::Result scene = scenesource::Compile(readable, "test");
        ASSERT_TRUE(scene.Ok) << scene.Error;
        LoadSceneText(scene.Text);
    }
    void LoadSceneText(const std::string& text)
    {
        ReadSceneText(text);
        SubscribeRecorder();
    }

    // One frame of the engine, the recorder kept first on every level key of the scene.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            SubscribeRecorder();
            RunEngineFrame();
        }
    }

    // Frames until the recorder has heard an event of that code and name, at most limit.
    bool StepUntil(int32_t code, const std::string& name, int limit = 600)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (Heard(code, name))
                return true;
            Step();
        }
        return Heard(code, name);
    }

    bool Heard(int32_t code, const std::string& name) const
    {
        for (const LevelEventRecord& r : Log)
            if (r.Code == code && r.Name == name)
                return true;
        return false;
    }
    // The frame of the first event of that code and name, or -1.
    int FrameOf(int32_t code, const std::string& name) const
    {
        for (const LevelEventRecord& r : Log)
            if (r.Code == code && r.Name == name)
                return r.Frame;
        return -1;
    }
    int CountOf(int32_t code, const std::string& name) const
    {
        int n = 0;
        for (const LevelEventRecord& r : Log)
            n += r.Code == code && r.Name == name;
        return n;
    }

    // "frame code name" lines, one per event heard.
    std::string LogText() const
    {
        std::ostringstream out;
        for (const LevelEventRecord& r : Log)
            out << r.Frame << ' ' << r.Code << ' ' << r.Name << '\n';
        return out.str();
    }

    // Queues a level event as game code does (delivered two frames after a frame's update).
    void Queue(int32_t code, const std::string& name) { QueueLevelEvent(code, name); }

    // The key byte the next frames read (bit 7 while down).
    void SetKey(int code, bool down) { Keyboard->Keys[code & 0xff] = down ? 0x80 : 0; }

    // Every field of the component as (name, text), in table order, as a scene file writes them.
    static std::vector<std::pair<std::string, std::string>> FieldTexts(Component* component)
    {
        std::vector<std::pair<std::string, std::string>> out;
        std::stringstream stream;
        for (int32_t i = 0; i < component->GetFieldCount(); ++i)
        {
            std::string text;
            component->GetFieldText(i, text, stream);
            out.emplace_back(component->GetFieldName(i), text);
        }
        return out;
    }
    // The mouse button (0 left, 1 right, 2 middle) the next frames read.
    void SetButton(int button, bool down) { Keyboard->Mouse.Buttons[button & 3] = down ? 0x80 : 0; }
    // The mouse position the next frames read, in window pixels (the game's on the null window).
    void SetMouse(int x, int y)
    {
        Keyboard->CursorX = x;
        Keyboard->CursorY = y;
    }
    // The mouse motion the next frame reads, in counts (the device forgets it once read).
    void SetMouseMotion(int dx, int dy)
    {
        Keyboard->Mouse.DeltaX = dx;
        Keyboard->Mouse.DeltaY = dy;
    }

    // The values the next GameRand calls return, in order; a draw beyond them fails the test.
    static void QueueDraws(std::initializer_list<int> values) { Draws().insert(Draws().end(), values); }
    static int TakenDraws() { return DrawsTaken(); }

    // The newest game component of class T on the named object, or null.
    template <typename T> T* Find(const char* objectName) const
    {
        GameObject* object = FindGameObject(objectName);
        return object ? object->Get<T>() : nullptr;
    }

    // The transform of the named object, or null.
    Transform* TransformOf(const std::string& name) const
    {
        GameObject* object = FindGameObject(name);
        return object ? object->GetTransform() : nullptr;
    }

    // Objects of the name that are alive and not queued for destruction.
    int CountLive(const std::string& name) const { return qwtest::CountLive(*engine, name); }

    // Every alive object of the name (queued ones too), in slot order.
    std::vector<GameObject*> Named(const std::string& name) const
    {
        std::vector<GameObject*> out;
        for (GameObject& object : engine->Objects.Objects)
            if (object.Alive && object.Name == name)
                out.push_back(&object);
        return out;
    }

    // Subscribers under a level key that will still be there after a delivery in progress.
    int Subscribers(int32_t code) const
    {
        CallbackList* list = engine->Events.GlobalSubscribers().Find(LevelEventType::KeyOf(code));
        return list ? list->LiveCount() : 0;
    }

    // What the game prints between the two calls (a test's failures too, so keep it short).
    void BeginCapture()
    {
        testing::internal::CaptureStdout();
        Capturing = true;
    }
    std::string EndCapture()
    {
        Capturing = false;
        return testing::internal::GetCapturedStdout();
    }

    std::string FirstScene = "Assets\\Scenes\\NoSuchScene.scn";
    bool OnRealWindow = false; // set before SetUp
    double StepSeconds = 0.02;
    Engine* engine = nullptr;
    int Frame = 0;
    std::vector<LevelEventRecord> Log;
    // What the load frame printed.
    std::string LoadPrinted;

private:
    // The load frame is frame 0; every later one counts on from there.
    void RunEngineFrame()
    {
        // On the window a scene without a camera binds no target itself.
        if (RealWindow)
            Graphics::Device.BindMainTarget();
        TestClock().Advance(StepSeconds);
        if (Loaded)
            ++Frame;
        Loaded = true;
        ASSERT_TRUE(engine->Frame());
        AfterFrame();
    }

    void SubscribeRecorder()
    {
        const LevelEventRecorder recorder(&Log, &Frame);
        for (int32_t code = 1; code <= 8; ++code)
            engine->Events.Subscribe(LevelEventType::KeyOf(code), recorder);
    }

    static std::deque<int>& Draws()
    {
        static std::deque<int> draws;
        return draws;
    }
    static int& DrawsTaken()
    {
        static int taken = 0;
        return taken;
    }
    static int InjectedDraw()
    {
        ++DrawsTaken();
        if (Draws().empty())
        {
            ADD_FAILURE() << "a random draw the test did not provide";
            return 0;
        }
        const int v = Draws().front();
        Draws().pop_front();
        return v;
    }

    std::unique_ptr<platform::WindowHost> RealWindow;
    static inline platform::NullInputDevices* Keyboard = nullptr;
    bool Loaded = false;
    bool Capturing = false;
};

} // namespace qwtest

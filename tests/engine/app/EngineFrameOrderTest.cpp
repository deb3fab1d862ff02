#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/events/HandleMemberCallback.h"
#include "engine/platform/system/Clock.h"
#include "tests/engine/core/EventWatcher.h"
#include "tests/engine/core/GameComponentTestTypes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestEnvironment.h"

using qwtest::MakeProbe;
using qwtest::Probe;
using qwtest::TestGlobalEvent;

namespace
{

// One frame's game-visible steps, in the order they ran: scene callbacks, event delivery and the
// game-component passes, traced by probes.
class EngineFrameOrder : public qwtest::EngineFixture
{
protected:
    // Sets the callbacks of this frame (FrameStart runs once, FrameEnd stays).
    void TraceCallbacks()
    {
        engine->Objects.SetCallback(int(SceneCallbackKind::FrameStart), "t", [this] { trace.push_back("FrameStart"); });
        engine->Objects.SetCallback(int(SceneCallbackKind::FrameEnd), "t", [this] { trace.push_back("FrameEnd"); });
    }

    std::vector<std::string> trace;
};

}  // namespace

TEST_F(EngineFrameOrder, CallbacksEventsStartsAndBothUpdatePassesRunInFrameOrder)
{
    Probe* a = MakeProbe("a", &trace);
    engine->Events.Subscribe(TestGlobalEvent::Key(1), EventMemberCallback<Probe>(CompHandle<Probe>(a), &Probe::OnEvent));
    engine->Events.Queue(new TestGlobalEvent(1));  // queued outside the passes: next event step
    RunFrame();  // a starts
    trace.clear();
    engine->Events.Queue(new TestGlobalEvent(1));
    RunFrame();  // the queue is not yet due
    trace.clear();
    MakeProbe("b", &trace);
    TraceCallbacks();
    RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"FrameStart", "a.Event1", "b.Init", "a.Early", "b.Early", "a.Update",
                                               "b.Update", "FrameEnd"}));
}

TEST_F(EngineFrameOrder, PausedFrameStartsNewComponentsButSkipsEventsAndUpdates)
{
    Probe* a = MakeProbe("a", &trace);
    engine->Events.Subscribe(TestGlobalEvent::Key(1), EventMemberCallback<Probe>(CompHandle<Probe>(a), &Probe::OnEvent));
    RunFrame();
    trace.clear();
    engine->Events.Queue(new TestGlobalEvent(1));
    engine->Events.Queue(new TestGlobalEvent(1));
    SetGamePaused(true);
    MakeProbe("b", &trace);
    TraceCallbacks();
    RunFrame();
    RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"FrameStart", "b.Init", "FrameEnd", "FrameEnd"}));

    trace.clear();
    SetGamePaused(false);
    RunFrame();
    RunFrame();
    int delivered = 0;
    for (const std::string& step : trace)
        delivered += step == "a.Event1";
    EXPECT_EQ(delivered, 2);  // kept through the pause, delivered after it
}

/*
 * Checks that registered callbacks run once however the process ends: by explicit call, normal
 * exit, signal or std::terminate. Each case runs in a child process, because the guards act on the
 * whole process and most cases end it. Callbacks write single characters to a channel, and the
 * parent compares the collected string, which shows both order and count.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "engine/core/process/AppGuards.h"
#include "engine/core/settings/DisplaySettings.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

using qwtest::ChildWrite;
using qwtest::RunInChild;

namespace
{
void WriteA(bool) { ChildWrite("A"); }
void WriteB(bool) { ChildWrite("B"); }
void WriteActive(bool active) { ChildWrite(active ? "+" : "-"); }
}  // namespace

TEST(AppGuards, ExitCallbacksRunOnceInOrderAndLateOnesAreIgnored)
{
    auto r = RunInChild([] {
        InstallExitGuards();
        AddExitCallback(WriteA);
        AddExitCallback(WriteB);
        AddExitCallback(WriteA);  // the same function twice is kept twice
        RunExitCallbacks();
        RunExitCallbacks();
        AddExitCallback(WriteB);  // too late: neither stored nor called
        RunExitCallbacks();
    });
    EXPECT_TRUE(r.Exited);
    EXPECT_EQ(r.Channel, "ABA");  // and nothing more at normal exit
}

TEST(AppGuards, NormalExitRunsTheCallbacksOnce)
{
    auto r = RunInChild([] {
        InstallExitGuards();
        AddExitCallback(WriteA);
        std::exit(0);
    });
    EXPECT_TRUE(r.Exited);
    EXPECT_EQ(r.Channel, "A");
}

TEST(AppGuards, FatalSignalsRunTheCallbacksOnceAndStillEndTheProcess)
{
    for (int sig : {SIGSEGV, SIGFPE, SIGILL, SIGABRT, SIGTERM})
    {
        auto r = RunInChild([sig] {
            InstallExitGuards();
            AddExitCallback(WriteA);
            std::raise(sig);
            // Reaches the channel only if raise returns, so a handler that swallowed the signal
            // would show up as extra text.
            ChildWrite("survived");
        });
        EXPECT_FALSE(r.TimedOut) << sig;
        EXPECT_TRUE(r.Signalled) << sig;
        // The parent must see the original signal as the cause of death, not an ordinary exit
        // code.
        EXPECT_EQ(r.Signal, sig);
        EXPECT_EQ(r.Channel, "A") << sig;
    }
}

TEST(AppGuards, RealSegmentationFaultDoesNotLoop)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps the segmentation-fault handler for itself";
#endif
    auto r = RunInChild([] {
        InstallExitGuards();
        AddExitCallback(WriteA);
        // Volatile keeps the compiler from dropping the store. Returning from a handler would run
        // the faulting instruction again, so an endless loop would appear as a timeout.
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    });
    EXPECT_FALSE(r.TimedOut);
    EXPECT_TRUE(r.Signalled);
    EXPECT_EQ(r.Channel, "A");
}

TEST(AppGuards, TerminateRunsTheCallbacks)
{
    auto r = RunInChild([] {
        InstallExitGuards();
        AddExitCallback(WriteA);
        std::terminate();
    });
    EXPECT_TRUE(r.Signalled);
    // std::terminate ends in abort, so two guarded paths are passed in a row, yet the callback
    // must run once.
    EXPECT_EQ(r.Signal, SIGABRT);
    EXPECT_EQ(r.Channel, "A");
}

TEST(AppGuards, ActivationCallbacksAndFullScreenMinimise)
{
    auto r = RunInChild([] {
        auto& window = qwtest::TestWindow();
        window.CreateMainWindow("GameWindow", "x", 1280, 720);
        InstallExitGuards();
        AddWindowActivationCallback(WriteActive);
        AddWindowActivationCallback(WriteActive);
        RemoveWindowActivationCallback(WriteActive);  // only the first of the two goes
        DisplaySettings::FullScreen = 0;
        OnWindowActivation(false);
        if (window.IsMinimised())
            ChildWrite("[minimised in windowed mode]");
        DisplaySettings::FullScreen = 1;
        OnWindowActivation(false);
        ChildWrite(window.IsMinimised() ? "m" : "?");
        OnWindowActivation(true);
        ChildWrite(window.IsMinimised() ? "?" : "r");
        RunExitCallbacks();
        OnWindowActivation(true);  // no longer reported
    });
    // Windowed loss of focus writes "-" and does not minimise; full-screen loss writes "-" and
    // then "m"; regaining focus writes "+" and then "r". One character per event shows that one
    // registration was left, and the event after RunExitCallbacks adds nothing.
    EXPECT_EQ(r.Channel, "--m+r");
}

/*
 * Two locks with one name stand in for two running copies of the program, all within this process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/platform/system/SingleInstance.h"

TEST(SingleInstance, SecondLockIsRefusedAndItsRaiseRequestReachesTheFirst)
{
    // The process id keeps test runs going on side by side from refusing each other's locks.
    std::string name = "qw_instance_test_" + std::to_string(::getpid());
    auto first = platform::CreateInstanceLock(name);
    auto second = platform::CreateInstanceLock(name);
    ASSERT_TRUE(first->TryAcquire());
    EXPECT_FALSE(first->PollRaiseRequest());
    EXPECT_FALSE(second->TryAcquire());
    second->RequestRaise();
    bool raised = false;
    // Polls repeatedly, since the request need not show on the first look.
    for (int i = 0; i < 200 && !raised; ++i)
        raised = first->PollRaiseRequest();
    EXPECT_TRUE(raised);
    EXPECT_FALSE(first->PollRaiseRequest());  // once per request
    first.reset();
    // Once the first instance has gone, a new one may start.
    auto third = platform::CreateInstanceLock(name);
    EXPECT_TRUE(third->TryAcquire());
}

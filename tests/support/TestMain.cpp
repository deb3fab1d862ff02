/*
 * Installs the null window host before running the registered tests.
 */
#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    qwtest::InstallTestPlatform();
    return RUN_ALL_TESTS();
}

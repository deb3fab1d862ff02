#pragma once
// The fixture the scene tests share: objects, transforms and game components of their own,
// field tables built.

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/CustomSystem.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/TransformSystem.h"
#include "tests/scene/SceneProbeTypes.h"

namespace scenetest
{

class SceneFixture : public testing::Test
{
protected:
    SceneFixture() { ComponentRegistry::BuildFieldTables(); }

    // Declared in this order so that the manager goes before the systems it uses.
    TransformSystem Transforms;
    CustomSystem Custom;
    GameObjectManager Objects;
};

}  // namespace scenetest

#pragma once
// The fixture the scene tests share: objects, transforms and game components of their own,
// field tables built.

#include <gtest/gtest.h>

#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "tests/engine/core/scene/SceneProbeTypes.h"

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

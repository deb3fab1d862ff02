// libFuzzer entry point for the scene and prefab reader. Whatever the text, reading it must not
// crash, and the scene written from what was built must read back to the same object tree.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/components/Registration.h"
#include "engine/core/physics/RigidBodySystem.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/core/scene/SceneWriter.h"
#include "engine/core/objects/TransformSystem.h"
#include "tests/engine/core/scene/SceneProbeTypes.h"

using scenetest::FieldProbe;
using scenetest::LinkProbe;
REGISTER_COMPONENT(FieldProbe);
REGISTER_COMPONENT(LinkProbe);

namespace
{

struct World
{
    TransformSystem Transforms;
    CustomSystem Custom;
    // Without a sound library: sources are made but never play.
    AudioSystem Audio;
    Collision3DSystem Collisions;
    RigidBodySystem Bodies;
    EventSystem Events;
    GameObjectManager Objects;
};

std::vector<std::pair<int32_t, std::string>> Tree()
{
    std::vector<ObjectTreeEntry> tree;
    CollectObjectTree(tree);
    std::vector<std::pair<int32_t, std::string>> out;
    for (const auto& e : tree)
    {
        // The writer keeps each name on its line: a CR inside one is written as a blank.
        std::string name = e.Object->GetName();
        for (char& c : name)
            if (c == '\r')
                c = ' ';
        out.emplace_back(e.Depth, name);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool tables = (ComponentRegistry::BuildFieldTables(), true);
    (void)tables;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string saved;
    std::vector<std::pair<int32_t, std::string>> first;
    {
        World world;
        ReadSceneText(text);
        first = Tree();
        saved = WriteScene();
    }
    World world;
    ReadSceneText(saved);
    if (Tree() != first)
        std::abort();
    return 0;
}

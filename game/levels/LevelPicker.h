#pragma once
// Gives a level a random next scene: at its start it sets the WinNextScene of the level manager
// on its own object to one of the first PickCount of its ten scene fields, drawn with the
// game's generator. An empty field picked leaves WinNextScene empty, so a win replays the level.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char LevelPicker[] = "LevelPicker";
}

class LevelPicker : public GameComponent<LevelPicker, ComponentNames::LevelPicker>
{
public:
    static constexpr int32_t SceneCount = 10;

    // Without a level manager on the object, nothing happens (and nothing is drawn).
    void Init() override;

    // "PickCount", then "LevelSceneOne" to "LevelSceneTen", after "Active".
    static void BuildFields();

    int32_t GetPickCount() const { return PickCount; }
    // Values above 10, negative ones included (compared unsigned), become 10. 0 would leave
    // nothing to draw from and becomes 1.
    void SetPickCount(int32_t count);

    template <int I> const std::string& GetLevelScene() const { return LevelScenes[I]; }
    template <int I> void SetLevelScene(const std::string& scene) { LevelScenes[I] = scene; }

    int32_t PickCount = SceneCount;
    std::string LevelScenes[SceneCount];
};

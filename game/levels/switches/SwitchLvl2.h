#pragma once
// The floor plate of a two-piece switch. While the player tank (layer 3) stands on it, the plate
// shows its "Active Texture" and raises its child target "SwitchOpener" (SwitchOpenerLvl2); when
// the tank leaves it shows "Inactive Texture" and drops the target. Both are announced on the
// global bus as trigger events (PlayerEnter, PlayerExit) carrying the plate's EventID.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>
#include <string>

class Renderer;
class SwitchOpenerLvl2;

namespace ComponentNames
{
inline constexpr char SwitchLvl2[] = "SwitchLvl2";
}

class SwitchLvl2 : public GameComponent<SwitchLvl2, ComponentNames::SwitchLvl2>
{
public:
    static constexpr int32_t PlayerLayer = 3;

    // Keeps the plate's Renderer and the target's SwitchOpenerLvl2, and loads both textures.
    void Init() override;
    void OnCollisionEnter(Collision3D* other) override;
    void OnCollisionExit(Collision3D* other) override;

    int32_t GetEventID() const { return EventID; }
    void SetEventID(int32_t id) { EventID = id; }
    const std::string& GetInactiveTexture() const { return InactiveTexture; }
    void SetInactiveTexture(const std::string& name) { InactiveTexture = name; }
    const std::string& GetActiveTexture() const { return ActiveTexture; }
    void SetActiveTexture(const std::string& name) { ActiveTexture = name; }

    // "EventID", "Inactive Texture", "Active Texture" after "Active".
    static void BuildFields();

    int32_t EventID = 0;
    std::string InactiveTexture;
    std::string ActiveTexture;

    CompHandle<Renderer> Plate;
    CompHandle<SwitchOpenerLvl2> Opener;
    // Texture-table entries of the two textures; 1 (the fallback) for one that did not load.
    int32_t ActiveTextureIndex = 1;
    int32_t InactiveTextureIndex = 1;

private:
    void Show(int32_t textureIndex);
};

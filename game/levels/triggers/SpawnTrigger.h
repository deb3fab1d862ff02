#pragma once
// A trigger volume: when a collider of layer TriggerObjectID enters the volume's collider, the
// objects placed under it are switched on (typically spawners waiting switched off) and the
// contact is announced on the global bus as a TriggerEventType carrying EventId; leaving is
// announced too. Layer 3 raises PlayerEnter/PlayerExit, layer 1 Layer1Enter/Layer1Exit, layer 8
// Layer8Enter only; any other layer switches the children on but raises nothing.
//
// Without IsRecursive the direct children (as they were at Init) are switched on by the first
// contact only; with it, the whole subtree is switched on again at every contact.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>
#include <vector>

class GameObject;
class Transform;

namespace ComponentNames
{
inline constexpr char SpawnTrigger[] = "SpawnTrigger";
}

class SpawnTrigger : public GameComponent<SpawnTrigger, ComponentNames::SpawnTrigger>
{
public:
    // Records the direct children of the volume's object, in child order.
    void Init() override;
    void OnCollisionEnter(Collision3D* other) override;
    void OnCollisionExit(Collision3D* other) override;

    // The activation of a contact, without the layer test or an event.
    void ActivateChildren();
    // The transform's object and every descendant, depth first, switched on; nothing for an
    // empty or stale handle.
    static void ActivateSubtree(const CompHandle<Transform>& handle);

    // What starts a prefab spawner among the children when it is switched on: the spawner class
    // installs it at start-up (it sets the spawner's Triggered flag). Without one, children are
    // only switched on.
    using ChildStarter = void (*)(GameObject& child);
    static void SetChildStarter(ChildStarter starter);
    static ChildStarter GetChildStarter();

    int32_t GetEventId() const { return EventId; }
    void SetEventId(int32_t id) { EventId = id; }
    bool GetPersist() const { return Persist; }
    void SetPersist(bool persist) { Persist = persist; }
    bool GetIsRecursive() const { return IsRecursive; }
    void SetIsRecursive(bool recursive) { IsRecursive = recursive; }
    int32_t GetTriggerObjectID() const { return TriggerObjectID; }
    void SetTriggerObjectID(int32_t layer) { TriggerObjectID = layer; }

    // "EventId", "Persist", "IsRecursive", "TriggerObjectID" after "Active".
    static void BuildFields();

    int32_t EventId = 0;
    bool Persist = false;
    bool IsRecursive = false;
    int32_t TriggerObjectID = 3;

    // The children still to switch on; emptied by the first activation.
    std::vector<CompHandle<Transform>> Children;
};

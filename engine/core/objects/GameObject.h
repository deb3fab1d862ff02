#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/components/SystemIndex.h"

class Component;
class CustomComponent;
class Transform;
class Renderer;
class Camera;
class Animation3D;
class Audio;
class Collision3D;
class Event;
class Light;
class ParticleSystem;

// One object slot of the scene. The GameObjectManager owns every record; a record's address
// stays fixed for the whole scene, but a freed slot is reused, so code that keeps an object
// across frames keeps a GameObjectHandle.
//
// Components holds pool indices: entries 0 to 10 by SystemIndex (-1 when absent; 9 is never
// used), then the CustomSystem indices of the game components (-1 for a free entry). Free
// game-component entries only ever stand before the used ones. Every object has a Transform
// in entry 10 from its creation on.
class GameObject
{
public:
    // A fresh record: alive, unplaced, generation 0, eleven empty engine entries, no name.
    GameObject();

    uint8_t Alive = 1;
    int32_t Index = -1;
    int32_t Generation = 0;
    std::vector<int32_t> Components;
    std::string Name;
    uint8_t DestroyPending = 0;

    const std::string& GetName() const { return Name; }

    // For an engine class's type id: whether its entry holds an index. Otherwise whether a used
    // game-component entry holds a component of that type id.
    bool HasComponent(uint32_t typeId) const;
    // The newest game component of that type id (searched from the last entry, stopping at the
    // first free one), or null. Engine kinds are not found here.
    CustomComponent* GetComponent(uint32_t typeId) const;
    // Typed form for a game-component class T, which names its type id as T::ClassTypeId.
    template <typename T>
    T* Get() const
    {
        return static_cast<T*>(GetComponent(T::ClassTypeId));
    }

    // The engine component of that kind: the pool element at the entry's index when the entry is
    // set and inside the pool, else null. The element's Alive flag is not looked at.
    Transform* GetTransform() const;
    template <typename T = Renderer> T* GetRenderer() const { return static_cast<T*>(GetEngineComponent(SystemIndex::Renderer)); }
    template <typename T = Camera> T* GetCamera() const { return static_cast<T*>(GetEngineComponent(SystemIndex::Camera)); }
    template <typename T = Animation3D> T* GetAnimation3D() const { return static_cast<T*>(GetEngineComponent(SystemIndex::Animation3D)); }
    template <typename T = Audio> T* GetAudio() const { return static_cast<T*>(GetEngineComponent(SystemIndex::Audio)); }
    template <typename T = Collision3D> T* GetCollision3D() const { return static_cast<T*>(GetEngineComponent(SystemIndex::Collision3D)); }
    template <typename T = Event> T* GetEvent() const { return static_cast<T*>(GetEngineComponent(SystemIndex::Event)); }
    template <typename T = Light> T* GetLight() const { return static_cast<T*>(GetEngineComponent(SystemIndex::Light)); }
    template <typename T = ParticleSystem> T* GetParticleSystem() const { return static_cast<T*>(GetEngineComponent(SystemIndex::ParticleSystem)); }
    // The same for any engine kind, through the SystemTable.
    Component* GetEngineComponent(SystemIndex kind) const;

    // Creates a component of a registered class for this object and enters it. Null, with
    // nothing created, when the object already has that class or the id is not registered.
    Component* AddComponent(uint32_t typeId);
    // Removes the newest game component of that type id: OnDestroy, delete, and the last
    // game-component entry moves into its place. Engine components are not removed one by one.
    void RemoveComponent(uint32_t typeId);
    // Enters a game component in the highest free game-component entry, or appends one.
    void AttachCustomComponent(CustomComponent* component);

    // The Active flag of every component of the object; its children keep theirs.
    void SetActive(bool active);
    // SetActive on the object of each direct child of its Transform, not on the object itself.
    void SetChildrenActive(bool active);
    // For each direct child: its descendants first, then the child itself; not the object itself.
    void SetDescendantsActive(bool active);

    // Engine components from entry 10 down to 0 (the Transform first), then the game components
    // from the last entry down. The scene writer keeps this order.
    void ListComponents(std::vector<Component*>& out) const;

    // Contact state 0 Enter, 1 Exit, 2 Stay, to every alive, active and started game component,
    // from the last entry down.
    void SendCollision(int32_t state, Collision3D* other);

    // Queues the object and its transform subtree for destruction at the end of the frame,
    // unless it is already pending.
    void Destroy();

    // Used by the manager: a slot given to a new object, and the removal of its components.
    void Reset();
    void DestroyComponents();
};

#pragma once
// Every game component of the scene, started and updated in two passes a frame.

#include <cstdint>
#include <vector>

class CustomComponent;

// Game components live on the heap, kept by pointer in Components: entry i is the component
// whose Index is i, or null once it has been deleted. An index is never given to a second
// component within a scene, so every game component has generation 1.
//
// New components wait in NewList until the next EarlyUpdate, move to PendingList, and start
// (Init) as soon as they are alive and active; started ones are in RunningList, in update
// order. A component may remove itself or others from its Init, its updates or an event
// handler: the table entry is emptied at once (handles stop resolving), while the memory is
// freed only when no pass or handler is running any more.
class CustomSystem
{
public:
    static constexpr int32_t ReservedCount = 8192;

    CustomSystem();
    ~CustomSystem();
    CustomSystem(const CustomSystem&) = delete;
    CustomSystem& operator=(const CustomSystem&) = delete;

    // The engine's custom system (the newest one alive); null when none exists.
    static CustomSystem* Instance() { return Current; }

    // Appends the component to the table: generation + 1, alive, active, placed at its index,
    // queued for the next start pass. Returns the index.
    int32_t Add(CustomComponent* component);
    // The component at index, or null when it has been deleted or the index is outside the table.
    CustomComponent* GetAt(int32_t index) const;
    // OnDestroy, then the table entry null and the component deleted (once nothing uses it).
    // Handles of the component still resolve during its OnDestroy. Nothing for an empty or
    // out-of-range entry, or for a component whose OnDestroy is running.
    void RemoveAt(int32_t index);

    // Start pass, then (unless paused) every running component's EarlyUpdate.
    void EarlyUpdate(float dt);
    // Unless paused, every running component's Update.
    void Update(float dt);
    // Deletes every component without OnDestroy and empties the table and the lists; indices
    // start at 0 again.
    void Clear();

    // Held while game code of a component runs outside the passes (an event handler, a
    // collision notification): components removed meanwhile are freed when the last scope ends.
    class BusyScope
    {
    public:
        explicit BusyScope(CustomSystem* system) : System(system)
        {
            if (System)
                System->Enter();
        }
        ~BusyScope()
        {
            if (System)
                System->Leave();
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        CustomSystem* System;
    };

    bool Paused = false;
    std::vector<CustomComponent*> Components;
    std::vector<int32_t> NewList;
    std::vector<int32_t> PendingList;
    std::vector<int32_t> RunningList;

private:
    void StartPass();
    template <typename F>
    void RunningPass(F&& call);
    void Enter() { ++BusyDepth; }
    void Leave()
    {
        if (--BusyDepth == 0 && !Graveyard.empty())
            FreeGraveyard();
    }
    void FreeGraveyard();

    // Read on every handle resolution, so kept apart from the list of all instances.
    static inline CustomSystem* Current = nullptr;

    int32_t BusyDepth = 0;
    // Components whose OnDestroy is running (more than one when an OnDestroy removes others).
    std::vector<CustomComponent*> Destroying;
    // Removed components whose memory waits until nothing of theirs can still be running.
    std::vector<CustomComponent*> Graveyard;
};

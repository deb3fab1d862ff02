#pragma once
// The tag on a gate's target. A scene file lists a gate before its children, so the gate cannot
// find its target while its own fields are read; when the target is read, the tag's OriginName
// setter finds the gate among its ancestors, links itself as the target and replays the gate's
// state on it. A tag that finds no such gate removes itself when it starts.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <string>

namespace ComponentNames
{
inline constexpr char StandardGateTarget[] = "StandardGateTarget";
}

class StandardGateTarget : public GameComponent<StandardGateTarget, ComponentNames::StandardGateTarget>
{
public:
    // Removes a tag that found no gate. That removal waits until now: the setter runs while the
    // scene reader still holds the component.
    void Init() override;

    // Stores the name and links the tag's object to the StandardGate of the first ancestor of
    // that name.
    void SetOriginName(const std::string& name);
    // Stores the name without a search.
    void AssignOriginName(const std::string& name) { OriginName = name; }
    const std::string& GetOriginName() const { return OriginName; }

    // "OriginName" after "Active".
    static void BuildFields();

    std::string OriginName;
    bool Orphaned = false;
};

#pragma once
// Fills the prefab cache when a scene starts, so later spawns by name hash read no file during
// play: the list "FileName" holds prefab names separated by white space. Its object then goes.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <string>

namespace ComponentNames
{
inline constexpr char PreloadPrefab[] = "PreloadPrefab";
}

class PreloadPrefab : public GameComponent<PreloadPrefab, ComponentNames::PreloadPrefab>
{
public:
    // Preloads every name of the list in order. A list that is missing, or whose path is absolute
    // or climbs out of the game folder with "..", preloads nothing; a name without a readable
    // prefab prints "Cannot load " and its path, and the others still load.
    void Init() override;
    // Removes the object (once).
    void Update(float dt) override;

    const std::string& GetFileName() const { return FileName; }
    void SetFileName(const std::string& name) { FileName = name; }

    // "FileName" after "Active".
    static void BuildFields();

    std::string FileName;
};

// Whether a path from scene data stays inside the game folder: relative, with no ".." part.
bool IsPathInsideGameFolder(const std::string& path);

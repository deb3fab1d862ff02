#pragma once
// Prefabs: object texts under "Assets\Prefabs\" read once, kept for the whole run (scene changes
// do not touch them) and built into fresh objects at every instantiation.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameObject;

class PrefabCache
{
public:
    // One prefab: its whole file text (never changed once read), its name as given (no folder,
    // no extension) and HashName of the name, the key of every look-up.
    struct Entry
    {
        std::string Text;
        std::string Name;
        uint32_t Hash = 0;
    };

    // True when an entry for the name exists or its file could be read into a new one. Names
    // that would leave the prefab folder (absolute, "..") are refused.
    static bool Preload(const std::string& name);
    // Reads "Assets\Prefabs\<name>.pf" into the entry; false when it cannot be read.
    static bool Load(Entry& entry, const std::string& name);

    // The first object built from the prefab (its root when the file starts at depth 0), loading
    // the prefab first when it is not cached; null for an empty name, an unreadable file or a
    // text without object records. The objects start in the next start pass.
    static GameObject* Instantiate(const std::string& name);
    static GameObject* Instantiate(const char* name) { return name ? Instantiate(std::string(name)) : nullptr; }
    // The same for a prefab already cached; null for 0 or a hash no entry has (nothing is loaded).
    static GameObject* InstantiateByHash(uint32_t hash);

    // Told when an instantiation starts (true) and ends (false): the animation system counts its
    // instance ids per instantiation. The engine layer fills it at start-up.
    using BuildScopeHook = void (*)(bool building);
    static void SetBuildScopeHook(BuildScopeHook hook) { BuildScope = hook; }

    // The cached prefab's name for the hash, or null.
    static const std::string* FindNameByHash(uint32_t hash);
    static const Entry* Find(uint32_t hash);
    static int32_t EntryCount();
    // How many prefab files were read since the start (or the last Release).
    static int32_t FileReads();

    // Frees every entry (engine shut-down; tests).
    static void Release();

private:
    static inline BuildScopeHook BuildScope = nullptr;
    static GameObject* Build(const Entry& entry);
    static std::vector<std::unique_ptr<Entry>>& Entries();
};

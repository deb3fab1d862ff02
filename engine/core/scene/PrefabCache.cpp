#include "engine/core/scene/PrefabCache.h"

#include "engine/core/scene/FieldText.h"
#include "engine/base/HashName.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/platform/system/FileSystem.h"

namespace
{
int32_t Reads = 0;
}

std::vector<std::unique_ptr<PrefabCache::Entry>>& PrefabCache::Entries()
{
    // Entries are held by pointer: a prefab's reference fields preload other prefabs while its
    // own text is being read, and growing the list must not move that text.
    static std::vector<std::unique_ptr<Entry>> entries = [] {
        std::vector<std::unique_ptr<Entry>> list;
        list.reserve(256);
        return list;
    }();
    return entries;
}

const PrefabCache::Entry* PrefabCache::Find(uint32_t hash)
{
    for (const auto& entry : Entries())
        if (entry->Hash == hash)
            return entry.get();
    return nullptr;
}

const std::string* PrefabCache::FindNameByHash(uint32_t hash)
{
    const Entry* entry = hash ? Find(hash) : nullptr;
    return entry ? &entry->Name : nullptr;
}

int32_t PrefabCache::EntryCount()
{
    return static_cast<int32_t>(Entries().size());
}

int32_t PrefabCache::FileReads()
{
    return Reads;
}

bool PrefabCache::Load(Entry& entry, const std::string& name)
{
    if (!FieldText::IsSafeAssetName(name))
        return false;
    std::string text;
    if (!platform::ReadTextFile("Assets\\Prefabs\\" + name + ".pf", text))
        return false;
    ++Reads;
    entry.Text = std::move(text);
    entry.Name = name;
    entry.Hash = HashName(std::string_view(name));
    return true;
}

bool PrefabCache::Preload(const std::string& name)
{
    if (name.empty())
        return false;
    if (Find(HashName(std::string_view(name))))
        return true;
    auto entry = std::make_unique<Entry>();
    if (!Load(*entry, name))
        return false;
    Entries().push_back(std::move(entry));
    return true;
}

GameObject* PrefabCache::Build(const Entry& entry)
{
    // The text never changes once read, so each build reads its own view of it; a text without
    // object records stays one entry and simply builds nothing. Animation instance ids count
    // per instantiation.
    if (BuildScope)
        BuildScope(true);
    GameObject* root = ReadGameObjects(entry.Text);
    if (BuildScope)
        BuildScope(false);
    return root;
}

GameObject* PrefabCache::Instantiate(const std::string& name)
{
    if (name.empty() || !Preload(name))
        return nullptr;
    const Entry* entry = Find(HashName(std::string_view(name)));
    return entry ? Build(*entry) : nullptr;
}

GameObject* PrefabCache::InstantiateByHash(uint32_t hash)
{
    const Entry* entry = hash ? Find(hash) : nullptr;
    return entry ? Build(*entry) : nullptr;
}

void PrefabCache::Release()
{
    Entries().clear();
    Reads = 0;
}

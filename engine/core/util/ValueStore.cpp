/*
 * Keeps integers and texts under text keys in a hash map shared through Instance. Both setters
 * wrap their argument in a StoredValue and hand it to Set; both getters use Find and then check
 * the kind held, so a wrong kind is reported like a missing key.
 */
#include "engine/core/util/ValueStore.h"

#include <cstdio>
#include <utility>

#include "engine/base/HashName.h"

namespace
{
void ReportMissing(const std::string& key)
{
    std::printf("%s cannot be found\n\n", key.c_str());
}
} // namespace

uint32_t StoredValue::Size() const
{
    if (std::holds_alternative<int32_t>(Value))
        return sizeof(int32_t);
    if (std::holds_alternative<std::string>(Value))
        return sizeof(std::string);
    return 0;
}

void StoredValue::Destroy()
{
    std::printf("Destroying%d\n", HasValue() ? 1 : 0);
    Value = std::monostate{};
}

size_t ValueStore::KeyHash::operator()(const std::string& key) const
{
    return HashName(std::string_view(key));
}

ValueStore& ValueStore::Instance()
{
    static ValueStore store;
    return store;
}

ValueStore::~ValueStore()
{
    for (auto& [key, value] : Entries)
        value.Destroy();
}

void ValueStore::Set(const std::string& key, StoredValue value)
{
    // A new key gets an empty entry here. After the swap, value holds what the entry had, so
    // Destroy prints "Destroying0" for a new key and "Destroying1" for a replaced value.
    StoredValue& entry = Entries[key];
    std::swap(entry, value);
    value.Destroy();
}

void ValueStore::SetString(const std::string& key, const std::string& text)
{
    Set(key, StoredValue{text});
}

void ValueStore::SetInt(const std::string& key, int32_t value)
{
    Set(key, StoredValue{value});
}

const StoredValue* ValueStore::Find(const std::string& key) const
{
    auto it = Entries.find(key);
    // The pointer stays good until this key is erased, as a rehash does not move the map's
    // elements.
    return it == Entries.end() ? nullptr : &it->second;
}

bool ValueStore::GetString(const std::string& key, std::string& out) const
{
    const StoredValue* entry = Find(key);
    const std::string* text = entry ? std::get_if<std::string>(&entry->Value) : nullptr;
    if (!text)
    {
        ReportMissing(key);
        return false;
    }
    out = *text;
    return true;
}

bool ValueStore::GetInt(const std::string& key, int32_t& out) const
{
    const StoredValue* entry = Find(key);
    const int32_t* value = entry ? std::get_if<int32_t>(&entry->Value) : nullptr;
    if (!value)
    {
        ReportMissing(key);
        return false;
    }
    out = *value;
    return true;
}

void ValueStore::Erase(const std::string& key)
{
    auto it = Entries.find(key);
    if (it == Entries.end())
        return;
    // Erasing alone would free the value without printing its line.
    it->second.Destroy();
    Entries.erase(it);
}

#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>

// One value of the store: a 32-bit integer or a text, held in a copy the entry owns. An entry
// that was just inserted holds nothing yet.
struct StoredValue
{
    std::variant<std::monostate, int32_t, std::string> Value;

    // The size in bytes of the stored object: 4 for an integer, the size of the text object for a
    // text, 0 for nothing.
    uint32_t Size() const;
    bool HasValue() const { return Value.index() != 0; }
    // Prints "Destroying1" (a value was held) or "Destroying0" (nothing was) on its own line and
    // drops the value.
    void Destroy();
};

// The one place where data outlives a scene: text keys to integers or texts, filled before a
// scene change and read after it. Keys compare as exact byte strings (letter case counts).
// Created on first use, destroyed at process exit; nothing is written to disk.
class ValueStore
{
public:
    static ValueStore& Instance();

    ValueStore() = default;
    ValueStore(const ValueStore&) = delete;
    ValueStore& operator=(const ValueStore&) = delete;
    // Destroys every remaining value (one "Destroying1" line each).
    ~ValueStore();

    // Stores a copy under the key, inserting the key when missing; the value it replaces (of
    // either kind) is destroyed.
    void SetString(const std::string& key, const std::string& text);
    void SetInt(const std::string& key, int32_t value);

    // Copies the stored value out and returns true. A missing key, or a key holding the other
    // kind, prints the key followed by " cannot be found" and an empty line, leaves out
    // unchanged and returns false.
    bool GetString(const std::string& key, std::string& out) const;
    bool GetInt(const std::string& key, int32_t& out) const;

    // Removes the key's entry, if any, destroying its value.
    void Erase(const std::string& key);

    bool Contains(const std::string& key) const { return Entries.count(key) != 0; }

private:
    struct KeyHash
    {
        size_t operator()(const std::string& key) const;
    };

    void Set(const std::string& key, StoredValue value);
    const StoredValue* Find(const std::string& key) const;

    std::unordered_map<std::string, StoredValue, KeyHash> Entries;
};

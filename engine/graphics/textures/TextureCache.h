#pragma once
// The scene's texture table. Entries are keyed by the name hash of the file name and the load
// mode; each holds a reference count and the index of its view in the device's texture-view
// table. Callers keep the entry's index (the texture index); draws use the entry's view index.
// The table lives for one scene: Clear empties it at unload, when the device releases every view.
//
// The table's order is relied on: each scene load starts with a free placeholder entry, and the
// first texture loaded ("notexture.dds") fills it and is appended as well, so entries 0 and 1
// both show the default texture, the default cursor is entry 2 and scene textures follow.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/gpu/GpuDevice.h"

class GraphicsDevice;

struct TextureEntry
{
    std::string Name;  // as passed, without the folder
    uint32_t NameHash = 0;
    int32_t ViewIndex = -1;
    int32_t ReferenceCount = 0;  // 0: a free entry
    int32_t LoadMode = 0;        // 0 an ordinary 2-D texture, 1 a cube map
};

class TextureCache
{
public:
    static constexpr int32_t Mode2D = 0;
    static constexpr int32_t ModeCube = 1;

    explicit TextureCache(GraphicsDevice& device) : Device(device) {}

    // A live entry with the name's hash and the mode gains a user and its index is written to
    // outIndex. Otherwise "Assets\Textures\" + name is loaded; its view fills the last free entry
    // met, if any, and a new entry is appended either way, whose index the caller gets. A missing
    // file, a mode other than 0 and 1, or a file that cannot be decoded (which prints "Cannot
    // load " and the path) gives false and leaves everything, outIndex included, as it was.
    // Mode 1 takes the file's own shape: a plain 2-D image loaded as a cube is a 2-D view.
    bool Load(const std::string& name, int32_t& outIndex, int32_t mode);

    // Appends the free placeholder entry a scene load starts with.
    void AddPlaceholder();

    // One user gives the entry back. At no users left the entry is free, and its view is
    // released unless another live entry shows it. Unknown and free entries are ignored, so
    // releasing twice is harmless.
    void Release(int32_t index);

    // Empties the table at scene unload; the views themselves go with the device's scene
    // resources.
    void Clear() { Table.clear(); }

    const std::vector<TextureEntry>& Entries() const { return Table; }
    // The entry's view index, -1 for an unknown index.
    int32_t ViewIndex(int32_t index) const;

private:
    GraphicsDevice& Device;
    std::vector<TextureEntry> Table;
};

enum class TextureFileResult : uint8_t
{
    Loaded,
    Missing,  // no such file, or it cannot be read
    Refused,  // read, but not an image the device can take
};

// A texture of the file at the data path: a DDS file (by its magic) as it is stored, with its
// mips and faces, its blocks decoded when the device cannot sample them; any other image through
// stb_image with a full mip chain made from it.
platform::GpuTexture CreateTextureFromFile(platform::GpuDevice& gpu, std::string_view path,
                                           TextureFileResult& result);

/*
 * Reads image files into GPU textures and shares them through a counted table. Load first looks
 * for a live entry with the same name hash and mode, and goes to the file when there is none. DDS
 * data and ordinary images both end in CreateFromDds, the latter after a mip chain is made.
 * Release counts users down and gives up the view when no live entry shows it; entries are never
 * erased singly, so indices held elsewhere stay valid.
 */
#include "engine/graphics/textures/TextureCache.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/HashName.h"
#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/platform/assets/DdsFile.h"
#include "engine/platform/system/FileSystem.h"
#include "engine/platform/assets/ImageFile.h"

namespace
{

platform::TextureFormat DeviceFormat(platform::DdsFormat format)
{
    switch (format)
    {
    case platform::DdsFormat::RGBA8: return platform::TextureFormat::RGBA8;
    case platform::DdsFormat::BC1: return platform::TextureFormat::BC1;
    case platform::DdsFormat::BC2: return platform::TextureFormat::BC2;
    case platform::DdsFormat::BC3: return platform::TextureFormat::BC3;
    case platform::DdsFormat::BC4: return platform::TextureFormat::BC4;
    case platform::DdsFormat::BC5: return platform::TextureFormat::BC5;
    case platform::DdsFormat::BC6H: return platform::TextureFormat::BC6H;
    case platform::DdsFormat::BC6HSigned: return platform::TextureFormat::BC6HSigned;
    case platform::DdsFormat::BC7: return platform::TextureFormat::BC7;
    }
    return platform::TextureFormat::RGBA8;
}

platform::GpuTexture CreateFromDds(platform::GpuDevice& gpu, platform::DdsImage image)
{
    if (!gpu.SupportsFormat(DeviceFormat(image.Format)))
    {
        // Formats without a software decoder need the device's own.
        if (!platform::DdsCanDecode(image.Format))
            return {};
        // The decoded image replaces the parameter, so the description below reads the new format
        // and not the block format.
        image = platform::DecodeDdsBlocks(image);
    }
    std::vector<platform::TextureData> data;
    data.reserve(image.Subresources.size());
    // These entries point into image.Data, so the image must outlive the CreateTexture call.
    for (const platform::DdsImage::Subresource& s : image.Subresources)
        data.push_back({image.Data.data() + s.Offset, s.RowPitch});
    const platform::TextureDesc desc{image.Width, image.Height, image.MipLevels, image.Cube, DeviceFormat(image.Format)};
    return gpu.CreateTexture(desc, data);
}

// Ordinary images get every level down to 1x1, as the image loader of the original device did.
platform::GpuTexture CreateFromImage(platform::GpuDevice& gpu, const platform::Image& image)
{
    platform::DdsImage levels;
    levels.Width = image.Width;
    levels.Height = image.Height;
    // A 256x128 image gets 9 levels: 256x128, 128x64 and so on down to 2x1 and 1x1.
    levels.MipLevels = platform::FullMipCount(image.Width, image.Height);
    // Needs the size and level count set above, and must precede the copy, which writes into Data
    // without growing it.
    platform::LayoutDdsImage(levels);
    std::copy(image.Rgba.begin(), image.Rgba.end(), levels.Data.begin());
    platform::GenerateDdsMips(levels);
    return CreateFromDds(gpu, std::move(levels));
}

}  // namespace

platform::GpuTexture CreateTextureFromFile(platform::GpuDevice& gpu, std::string_view path, TextureFileResult& result)
{
    std::vector<uint8_t> bytes;
    if (!platform::ReadBinaryFile(path, bytes))
    {
        result = TextureFileResult::Missing;
        return {};
    }
    platform::GpuTexture texture;
    // The content decides, not the file extension.
    if (platform::IsDdsData(bytes))
    {
        platform::DdsImage image;
        if (platform::ReadDds(bytes, image) == platform::DdsError::None)
            texture = CreateFromDds(gpu, std::move(image));
    }
    else
    {
        platform::Image image;
        if (platform::LoadImageFromMemory(bytes.data(), bytes.size(), image))
            texture = CreateFromImage(gpu, image);
    }
    // An undecodable file and a texture the device did not create both leave the texture empty, so
    // both count as Refused.
    result = texture ? TextureFileResult::Loaded : TextureFileResult::Refused;
    return texture;
}

bool TextureCache::Load(const std::string& name, int32_t& outIndex, int32_t mode)
{
    const uint32_t hash = HashName(std::string_view(name));
    int32_t freeEntry = -1;
    for (size_t i = 0; i < Table.size(); ++i)
    {
        TextureEntry& entry = Table[i];
        // A free entry is passed over even if its old hash matches, because its view may be gone.
        // With several free entries the last one wins.
        if (entry.ReferenceCount == 0)
            freeEntry = int32_t(i);
        else if (entry.NameHash == hash && entry.LoadMode == mode)
        {
            ++entry.ReferenceCount;
            outIndex = int32_t(i);
            return true;
        }
    }
    platform::GpuDevice* gpu = Device.Gpu();
    if ((mode != Mode2D && mode != ModeCube) || !gpu)
        return false;
    const std::string path = "Assets\\Textures\\" + name;
    TextureFileResult result = TextureFileResult::Missing;
    platform::GpuTexture texture = CreateTextureFromFile(*gpu, path, result);
    if (!texture)
    {
        // A missing file is the caller's to handle quietly; a damaged one is worth a line.
        if (result == TextureFileResult::Refused)
            std::printf("Cannot load %s\n", path.c_str());
        return false;
    }
    const int32_t view = Device.AddTextureView(texture);
    // With only the placeholder in the table, the first load fills entry 0, appends entry 1 on the
    // same view and returns 1. Loading that name again in 2-D mode meets entry 0 first, raises its
    // count to 2 and returns 0.
    if (freeEntry >= 0)
    {
        // The free entry keeps its old load mode; the caller holds the appended entry.
        TextureEntry& entry = Table[freeEntry];
        entry.Name = name;
        entry.NameHash = hash;
        entry.ViewIndex = view;
        entry.ReferenceCount = 1;
    }
    Table.push_back({name, hash, view, 1, mode});
    outIndex = int32_t(Table.size() - 1);
    return true;
}

// A count of 0 marks it free, so the next load that reads a file can fill it.
void TextureCache::AddPlaceholder() { Table.push_back({"", 0, -1, 0, Mode2D}); }

void TextureCache::Release(int32_t index)
{
    if (index < 0 || size_t(index) >= Table.size() || Table[index].ReferenceCount <= 0)
        return;
    TextureEntry& entry = Table[index];
    if (--entry.ReferenceCount > 0)
        return;
    // Saved before the entry is reset, as the search below compares against it. If entries 0 and 1
    // show view 7 and entry 1 loses its last user, live entry 0 still matches 7 and the view
    // stays.
    const int32_t view = entry.ViewIndex;
    entry.ViewIndex = -1;
    // Entries 0 and 1 share one view; it goes only with the last entry that shows it.
    for (const TextureEntry& other : Table)
        if (other.ReferenceCount > 0 && other.ViewIndex == view)
            return;
    Device.ReleaseTextureView(view);
}

int32_t TextureCache::ViewIndex(int32_t index) const
{
    return index >= 0 && size_t(index) < Table.size() ? Table[index].ViewIndex : -1;
}

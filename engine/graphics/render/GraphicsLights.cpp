// The front-end's camera hand-off, light lists and shadow camera.
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

uint8_t Graphics::ShadowLight = 0;
Vec3 Graphics::CameraPosition;
Vec3 Graphics::CameraForward;
Vec3 Graphics::LightUp;
float Graphics::ShadowArea = 100.0f;
std::vector<DirectionalLightRecord> Graphics::DirectionalLights;
std::vector<PointLightRecord> Graphics::PointLights;
std::vector<SpotLightRecord> Graphics::SpotLights;

namespace
{

constexpr float ShadowNear = 0.1f;
constexpr uint32_t MinShadowMapSize = 64;
constexpr uint32_t MaxShadowMapSize = 4096;

void Put(float out[3], const Vec3& v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Alpha is dropped, as the records have room for three colour floats.
void Put(float out[3], const Color& c)
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
}

// The first records of a list, at most max, into the constant block's array; the count.
template <typename Record, size_t N> int32_t CopyRecords(const std::vector<Record>& list, Record (&out)[N], int max)
{
    // With 11 point lights and a max of 8, the first 8 are copied and 8 is returned. N does not
    // limit the copy, so max must not exceed the array's length. An empty list skips the memcpy,
    // as its data pointer may be null.
    const size_t n = std::min(list.size(), static_cast<size_t>(max));
    if (n > 0)
        std::memcpy(out, list.data(), n * sizeof(Record));
    return static_cast<int32_t>(n);
}

} // namespace

void Graphics::SetCamera(const Vec3& position, const Vec3& right, const Vec3& up, const Vec3& forward)
{
    // UploadLights centres the shadow box on this position, so the camera has to be set before it
    // runs.
    CameraPosition = position;
    CameraForward = forward;
    Device.SetView(position, right, up, forward);
}

void Graphics::SetProjection(float fieldOfView, float nearZ, float farZ)
{
    Device.SetProjection(fieldOfView, DisplaySettings::Aspect, nearZ, farZ);
}

void Graphics::AddDirectionalLight(const Vec3& direction, const Color& colour, float intensity)
{
    DirectionalLightRecord& r = DirectionalLights.emplace_back();
    Put(r.Direction, direction);
    r.One = 1.0f;
    Put(r.Colour, colour);
    r.Intensity = intensity;
}

void Graphics::AddShadowLight(const Vec3& direction, const Vec3& up, const Color& colour, float intensity)
{
    ShadowLight = 1;
    LightUp = up;
    AddDirectionalLight(direction, colour, intensity);
    // UploadLights takes the shadow direction from the front record and drops records past the
    // second. With A and B in the list, adding shadow light S gives S, B, A, so S is kept and A is
    // dropped. A lone record is swapped with itself, which changes nothing.
    std::swap(DirectionalLights.front(), DirectionalLights.back());
}

void Graphics::AddPointLight(const Vec3& position, const Color& colour, float range, float intensity)
{
    PointLightRecord& r = PointLights.emplace_back();
    Put(r.Position, position);
    r.Range = range;
    Put(r.Colour, colour);
    r.Intensity = intensity;
}

void Graphics::AddSpotLight(const Vec3& position, const Vec3& direction, const Color& colour, float range,
                            float intensity, float coneAngle)
{
    SpotLightRecord& r = SpotLights.emplace_back();
    Put(r.Position, position);
    r.Range = range;
    Put(r.Colour, colour);
    r.Intensity = intensity;
    Put(r.Direction, direction);
    r.CosCone = std::cos(coneAngle);
}

void Graphics::UploadLights()
{
    FrameConstants& frame = Device.FrameData;
    frame.DirectionalCount = CopyRecords(DirectionalLights, frame.Directional, MaxDirectionalLights);
    frame.PointCount = CopyRecords(PointLights, frame.Point, MaxPointLights);
    frame.SpotCount = CopyRecords(SpotLights, frame.Spot, MaxSpotLights);
    // The flag is only ever set together with a directional record.
    if (ShadowLight && !DirectionalLights.empty())
    {
        // The front record is the latest shadow light, because ordinary directional lights are
        // only appended after it. It is read from the list, so the lists may be cleared only after
        // this block.
        const float* d = DirectionalLights.front().Direction;
        const Vec3 direction{d[0], d[1], d[2]};
        const float s = ShadowArea;
        // Half a side back along a unit direction puts the camera in the middle of the box: with a
        // side of 100 and direction (0, -1, 0), the eye's y is 50 above the camera's.
        const Vec3 eye = CameraPosition - direction * (s * 0.5f);
        Device.SetShadowCamera(eye, direction, LightUp, ShadowNear, s, s, s);
    }
    ClearLightLists();
}

// The vectors keep their capacity, so refilling them next frame seldom allocates. ShadowLight is
// not touched here; Present resets it.
void Graphics::ClearLightLists()
{
    DirectionalLights.clear();
    PointLights.clear();
    SpotLights.clear();
}

bool Graphics::SetShadowMapSize(uint32_t size)
{
    // A size of 16 becomes 64 and 10000 becomes 4096. The side is stored even without a device, in
    // which case the && below skips CreateShadowMap.
    const float side = static_cast<float>(std::clamp(size, MinShadowMapSize, MaxShadowMapSize));
    Device.FrameData.ShadowMapWidth = side;
    Device.FrameData.ShadowMapHeight = side;
    return Device.Gpu() && Device.CreateShadowMap();
}

// Particles: camera-facing quads, up to 512 a draw. Instance record (48 bytes): position and
// half size, colour, rotation in x.
#include "ShaderCommon.hlsli"
#include "ViewConstants.hlsli"

struct VertexInput
{
    float2 Position : POSITION;
    float2 UV : TEXCOORD0;
    uint Instance : SV_InstanceID;
};

PixelInput VS(VertexInput input)
{
    uint base = input.Instance * 3;
    float4 centre = Instances.Load(base);
    float rotation = Instances.Load(base + 2).x;
    float s = sin(rotation), c = cos(rotation);
    float2 corner = float2(input.Position.x * c - input.Position.y * s, input.Position.x * s + input.Position.y * c);
    // Quad y = -1 is the top edge, so the quad is upright and clockwise on screen.
    float3 world = centre.xyz + CameraRight.xyz * corner.x * centre.w - CameraUp.xyz * corner.y * centre.w;
    PixelInput o = EmptyPixelInput();
    o.Position = mul(ViewProjection, float4(world, 1));
    o.WorldPosition = world;
    o.UV = input.UV;
    o.Colour = Instances.Load(base + 1);
    return o;
}

// GUI images and glyphs: one quad per draw. Its instance record (96 bytes): colour, the quad
// matrix in doubled game pixels, and the texture rectangle (UV min, UV max).
#include "ShaderCommon.hlsli"
#include "ViewConstants.hlsli"

struct VertexInput
{
    float4 Position : POSITION;
    float2 UV : TEXCOORD0;
    uint Instance : SV_InstanceID;
};

PixelInput VS(VertexInput input)
{
    uint base = input.Instance * 6;
    PixelInput o = EmptyPixelInput();
    float4 rectangle = Instances.Load(base + 5);
    o.Position = mul(Screen, mul(InstanceMatrix(base + 1), input.Position));
    o.UV = lerp(rectangle.xy, rectangle.zw, input.UV);
    o.Colour = Instances.Load(base);
    return o;
}

// Meshes with a colour of their own: per-instance world matrix and colour (80 bytes).
#include "VertexCommon.hlsli"

struct VertexInput
{
    float4 Position : POSITION;
    float4 Normal : NORMAL;
    uint Instance : SV_InstanceID;
};

PixelInput VS(VertexInput input)
{
    uint base = input.Instance * 5;
    return WorldVertex(InstanceMatrix(base), input.Position.xyz, input.Normal.xyz, float3(1, 0, 0), float2(0, 0),
                       Instances.Load(base + 4));
}

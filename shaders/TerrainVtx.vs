// Terrain: one instance per draw, its world matrix only (64 bytes).
#include "VertexCommon.hlsli"

struct VertexInput
{
    float4 Position : POSITION;
    float4 Normal : NORMAL;
    float2 UV : TEXCOORD0;
    uint Instance : SV_InstanceID;
};

PixelInput VS(VertexInput input)
{
    return WorldVertex(InstanceMatrix(input.Instance * 4), input.Position.xyz, input.Normal.xyz, float3(1, 0, 0),
                       input.UV, float4(1, 1, 1, 1));
}

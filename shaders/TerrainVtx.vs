// Terrain: one instance per draw, its world matrix only (64 bytes).
// Its pixel programs read the normal, the world position and the UV; the receivers' also the
// shadow camera's position.
#define PLAIN_OUTPUTS 4
#define RECEIVE_OUTPUTS 5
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

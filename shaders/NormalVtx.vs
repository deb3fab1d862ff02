// Normal-mapped meshes: the textured instance record (96 bytes) and a tangent per vertex.
// Their pixel programs read everything up to the tangent.
#define PLAIN_OUTPUTS 6
#define RECEIVE_OUTPUTS 6
#include "VertexCommon.hlsli"

struct VertexInput
{
    float4 Position : POSITION;
    float4 Normal : NORMAL;
    float4 Tangent : TANGENT;
    float2 UV : TEXCOORD0;
    uint Instance : SV_InstanceID;
};

PixelInput VS(VertexInput input)
{
    uint base = MeshInstance(input.Instance, input.Position) * 6;
    float2 uvOffset = Instances.Load(base + 5).xy;
    return WorldVertex(InstanceMatrix(base), input.Position.xyz, input.Normal.xyz, input.Tangent.xyz,
                       input.UV + uvOffset, Instances.Load(base + 4));
}

// Textured meshes: per-instance world matrix, colour and the first texture's offset (96 bytes).
// Their pixel programs read the colour, the normal, the world position and the UV; the
// receivers' also the shadow camera's position.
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
    uint base = MeshInstance(input.Instance, input.Position) * 6;
    float2 uvOffset = Instances.Load(base + 5).xy;
    return WorldVertex(InstanceMatrix(base), input.Position.xyz, input.Normal.xyz, float3(1, 0, 0),
                       input.UV + uvOffset, Instances.Load(base + 4));
}

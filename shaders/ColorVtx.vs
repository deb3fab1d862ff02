// Meshes with a colour of their own: per-instance world matrix and colour (80 bytes).
// Their pixel programs read the colour, the normal and the world position; the receivers' also
// the shadow camera's position.
#define PLAIN_OUTPUTS 3
#define RECEIVE_OUTPUTS 5
#include "VertexCommon.hlsli"

struct VertexInput
{
    float4 Position : POSITION;
    float4 Normal : NORMAL;
    uint Instance : SV_InstanceID;
};

PixelInput VS(VertexInput input)
{
    uint base = MeshInstance(input.Instance, input.Position) * 5;
    return WorldVertex(InstanceMatrix(base), input.Position.xyz, input.Normal.xyz, float3(1, 0, 0), float2(0, 0),
                       Instances.Load(base + 4));
}

// Skinned meshes: one instance per draw (32864 bytes): 256 bone normal matrices, 256 bone
// matrices, the world matrix, colour and the first texture's offset. Up to four bones a vertex.
// Drawn with the camera; it also gives the shadow-camera position, so it serves as its own
// shadow receiver.
#ifndef VARIANT
#define VARIANT VARIANT_SHADOW_RECEIVE
#endif
// Its pixel programs (the normal-mapped ones) read everything up to the tangent.
#define RECEIVE_OUTPUTS 6
#include "VertexCommon.hlsli"

struct VertexInput
{
    float4 Position : POSITION;
    float4 Normal : NORMAL;
    float2 UV : TEXCOORD0;
    float4 Tangent : TANGENT;
    int4 Bones : BLENDINDICES;
    float4 Weights : BLENDWEIGHT;
    uint Instance : SV_InstanceID;
};

static const uint NormalMatrices = 0;
static const uint BoneMatrices = 1024;
static const uint WorldElement = 2048;

PixelInput VS(VertexInput input)
{
    uint base = input.Instance * 2054;
    float3 position = float3(0, 0, 0);
    float3 normal = float3(0, 0, 0);
    float3 tangent = float3(0, 0, 0);
    float total = 0;
    for (int i = 0; i < 4; ++i)
    {
        float weight = input.Weights[i];
        // Indices outside the palette are read as bone 0 rather than past the record.
        uint bone = uint(clamp(input.Bones[i], 0, 255));
        if (weight == 0)
            continue;
        float4x4 boneMatrix = InstanceMatrix(base + BoneMatrices + bone * 4);
        float3x3 normalMatrix = (float3x3)InstanceMatrix(base + NormalMatrices + bone * 4);
        position += weight * mul(boneMatrix, float4(input.Position.xyz, 1)).xyz;
        normal += weight * mul(normalMatrix, input.Normal.xyz);
        tangent += weight * mul(normalMatrix, input.Tangent.xyz);
        total += weight;
    }
    // A vertex no bone moves stays where the model put it.
    if (total <= 0.00001)
    {
        position = input.Position.xyz;
        normal = input.Normal.xyz;
        tangent = input.Tangent.xyz;
    }
    float2 uvOffset = Instances.Load(base + WorldElement + 5).xy;
    return WorldVertex(InstanceMatrix(base + WorldElement), position, normal, tangent, input.UV + uvOffset,
                       Instances.Load(base + WorldElement + 4));
}

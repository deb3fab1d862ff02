// The three variants of the mesh vertex programs: plain (camera), shadow caster (drawn from the
// shadow camera into the shadow map) and shadow receiver (camera, plus the position seen from
// the shadow camera for the pixel program's shadow test).
#ifndef VERTEX_COMMON_HLSLI
#define VERTEX_COMMON_HLSLI

#include "ShaderCommon.hlsli"
#include "ViewConstants.hlsli"

#define VARIANT_PLAIN 0
#define VARIANT_SHADOW_CAST 1
#define VARIANT_SHADOW_RECEIVE 2

#ifndef VARIANT
#define VARIANT VARIANT_PLAIN
#endif

PixelInput WorldVertex(float4x4 world, float3 position, float3 normal, float3 tangent, float2 uv, float4 colour)
{
    PixelInput o = EmptyPixelInput();
    float4 worldPosition = mul(world, float4(position, 1.0));
#if VARIANT == VARIANT_SHADOW_CAST
    o.Position = mul(LightViewProjection, worldPosition);
#else
    o.Position = mul(ViewProjection, worldPosition);
#endif
#if VARIANT == VARIANT_SHADOW_RECEIVE
    o.LightPosition = mul(LightViewProjection, worldPosition);
#endif
    // Scale is uniform in the game's scenes, so the world matrix turns normals as it turns points.
    float3x3 turn = (float3x3)world;
    o.WorldPosition = worldPosition.xyz;
    o.Normal = normalize(mul(turn, normal) + float3(0, 0, 1e-9));
    o.Tangent = mul(turn, tangent);
    o.UV = uv;
    o.Colour = colour;
    return o;
}

#endif

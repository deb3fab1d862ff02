// The three variants of the mesh vertex programs: plain (camera), shadow caster (drawn from the
// shadow camera into the shadow map) and shadow receiver (camera, plus the position seen from
// the shadow camera for the pixel program's shadow test).
#ifndef VERTEX_COMMON_HLSLI
#define VERTEX_COMMON_HLSLI

#define VARIANT_PLAIN 0
#define VARIANT_SHADOW_CAST 1
#define VARIANT_SHADOW_RECEIVE 2

#ifndef VARIANT
#define VARIANT VARIANT_PLAIN
#endif

// A program file gives PLAIN_OUTPUTS and RECEIVE_OUTPUTS, how many pixel-program inputs its plain
// and receiver variants feed (see ShaderCommon.hlsli); casters, drawn without a pixel program,
// and programs that give neither write them all.
#if VARIANT == VARIANT_PLAIN && defined(PLAIN_OUTPUTS)
#define VERTEX_OUTPUTS PLAIN_OUTPUTS
#elif VARIANT == VARIANT_SHADOW_RECEIVE && defined(RECEIVE_OUTPUTS)
#define VERTEX_OUTPUTS RECEIVE_OUTPUTS
#endif

#include "ShaderCommon.hlsli"
#include "ViewConstants.hlsli"

// The instance a vertex belongs to. A mesh laid out as copies of itself (drawn as one plain draw
// on drivers that run instanced draws instance by instance) holds each copy's number plus one in
// its position's w; every other mesh holds 1 there.
uint MeshInstance(uint instance, float4 position)
{
    return instance + uint(position.w) - 1u;
}

PixelInput WorldVertex(float4x4 world, float3 position, float3 normal, float3 tangent, float2 uv, float4 colour)
{
    PixelInput o = EmptyPixelInput();
    float4 worldPosition = mul(world, float4(position, 1.0));
#if VARIANT == VARIANT_SHADOW_CAST
    o.Position = mul(LightViewProjection, worldPosition);
#else
    o.Position = mul(ViewProjection, worldPosition);
#endif
#if VARIANT == VARIANT_SHADOW_RECEIVE && HAS_LIGHT_POSITION
    o.LightPosition = mul(LightViewProjection, worldPosition);
#endif
    // Scale is uniform in the game's scenes, so the world matrix turns normals as it turns points.
    float3x3 turn = (float3x3)world;
#if HAS_WORLD_POSITION
    o.WorldPosition = worldPosition.xyz;
#endif
#if HAS_NORMAL
    o.Normal = normalize(mul(turn, normal) + float3(0, 0, 1e-9));
#endif
#if HAS_TANGENT
    o.Tangent = mul(turn, tangent);
#endif
#if HAS_UV
    o.UV = uv;
#endif
#if HAS_COLOUR
    o.Colour = colour;
#endif
    return o;
}

#endif

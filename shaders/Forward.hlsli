// The body of the forward pixel programs. Each program file chooses its parts before including
// it: TEXTURED (Texture1 times the instance colour), LIT (the scene's lights), SPECULAR
// (highlights), NORMAL_MAPPED (Texture2 holds tangent-space normals), TERRAIN (Texture1 on flat
// ground, Texture2 on slopes) and SHADOWED (the _Shadow variants, for shadow receivers).
#include "ShaderCommon.hlsli"
#include "FrameConstants.hlsli"

#ifndef TEXTURED
#define TEXTURED 0
#endif
#ifndef LIT
#define LIT 0
#endif
#ifndef SPECULAR
#define SPECULAR 0
#endif
#ifndef NORMAL_MAPPED
#define NORMAL_MAPPED 0
#endif
#ifndef TERRAIN
#define TERRAIN 0
#endif
#ifndef SHADOWED
#define SHADOWED 0
#endif

float3 SurfaceNormal(PixelInput input)
{
    float3 normal = normalize(input.Normal);
#if NORMAL_MAPPED
    float3 tangent = input.Tangent - normal * dot(normal, input.Tangent);
    if (dot(tangent, tangent) > 1e-8)
    {
        tangent = normalize(tangent);
        float3 bitangent = cross(normal, tangent);
        float3 mapped = Texture2.Sample(Trilinear, input.UV).xyz * 2.0 - 1.0;
        normal = normalize(mapped.x * tangent + mapped.y * bitangent + mapped.z * normal);
    }
#endif
    return normal;
}

float4 SurfaceColour(PixelInput input)
{
#if TERRAIN
    float steep = saturate((1.0 - normalize(input.Normal).y) * 2.0);
    return lerp(Texture1.Sample(Trilinear, input.UV), Texture2.Sample(Trilinear, input.UV), steep);
#elif TEXTURED
    return Texture1.Sample(Trilinear, input.UV) * input.Colour;
#else
    return input.Colour;
#endif
}

float4 PS(PixelInput input) : SV_Target
{
    float4 colour = SurfaceColour(input);
#if SHADOWED
    float shadow = ShadowFactor(input.LightPosition);
#else
    float shadow = 1.0;
#endif
#if LIT
    colour.rgb *= Lighting(input.WorldPosition, SurfaceNormal(input), shadow, SPECULAR != 0);
#else
    // Unlit surfaces are only darkened where a shadow falls on them.
    colour.rgb *= lerp(0.5, 1.0, shadow);
#endif
    return colour;
}

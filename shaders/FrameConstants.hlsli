// The pixel programs' per-frame constants, resources and lighting. SUN_ONLY (the _Sun variants)
// builds the lighting for frames with one directional light and nothing else.
#ifndef FRAME_CONSTANTS_HLSLI
#define FRAME_CONSTANTS_HLSLI

#ifndef SUN_ONLY
#define SUN_ONLY 0
#endif

struct DirectionalLight
{
    float4 DirectionOne;  // direction the light travels, 1
    float4 ColourIntensity;
};

struct PointLight
{
    float4 PositionRange;
    float4 ColourIntensity;
};

struct SpotLight
{
    float4 PositionRange;
    float4 ColourIntensity;
    float4 DirectionCosCone;  // cosine of the whole cone angle
};

cbuffer FrameConstants : register(b1)
{
    DirectionalLight Directional[2];  // 0
    PointLight Points[8];             // 64
    SpotLight Spots[4];               // 320
    float4 Ambient;                   // 512
    float3 EyeWorld;                  // 528
    float SpecularPower;              // 540
    float SpecularStrength;           // 544
    float ShadowBias;                 // 548
    int ShadowOn;                     // 552
    int DirectionalCount;             // 556
    int PointCount;                   // 560
    int SpotCount;                    // 564
    float ShadowMapWidth;             // 568
    float ShadowMapHeight;            // 572
    float2 ScrollOffset;              // 576
    float2 ScrollInvTile;             // 584
    float4 ScrollColour;              // 592
};

Texture2D Texture1 : register(t0);
Texture2D Texture2 : register(t1);
Texture2D ShadowMap : register(t2);
Texture2D ScrollLight : register(t5);
SamplerState Trilinear : register(s0);
SamplerState Point : register(s1);
SamplerState ShadowPoint : register(s2);

// 1 where the shadow camera sees this point, 0 where something stands in front; a 3x3 average.
// Each tap compares against the receiver's own plane at that tap (its depth slope across the
// shadow map, from the screen derivatives), plus one texel of that slope for the map's
// quantisation: a surface the light grazes does not shadow itself in bands, and the constant
// bias stays small, so shadows still start where an object touches the ground.
float ShadowFactor(float4 lightPosition)
{
    // Derivatives first, while every pixel of the quad takes the same path.
    float3 p = lightPosition.xyz / lightPosition.w;
    float2 uv = p.xy * float2(0.5, -0.5) + 0.5;
    float2 uvX = ddx(uv), uvY = ddy(uv);
    float zX = ddx(p.z), zY = ddy(p.z);
    if (ShadowOn == 0 || lightPosition.w <= 0)
        return 1.0;
    if (any(uv < 0) || any(uv > 1) || p.z > 1)
        return 1.0;
    float2 texel = 1.0 / float2(max(ShadowMapWidth, 1.0), max(ShadowMapHeight, 1.0));
    float determinant = uvX.x * uvY.y - uvX.y * uvY.x;
    float2 slope = abs(determinant) > 1e-20
        ? float2(uvY.y * zX - uvX.y * zY, uvX.x * zY - uvY.x * zX) / determinant
        : float2(0, 0);
    // Beyond a few texels of depth a texel, the surface is edge-on to the light and unlit anyway.
    float quantisation = min(dot(abs(slope), texel), 0.02);
    float lit = 0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
        {
            float2 offset = float2(x, y) * texel;
            float tapDepth = p.z + clamp(dot(slope, offset), -0.02, 0.02);
            float bias = ShadowBias + quantisation;
            lit += tapDepth - bias <= ShadowMap.Sample(ShadowPoint, uv + offset).r ? 1.0 : 0.0;
        }
    return lit / 9.0;
}

// The scrolling light texture laid over the world from above; black when none is bound.
float3 ScrollingLight(float3 worldPosition)
{
    float2 uv = worldPosition.xz * ScrollInvTile + ScrollOffset;
    return ScrollLight.Sample(Trilinear, uv).rgb * ScrollColour.rgb;
}

float3 Shade(float3 toLight, float3 normal, float3 toEye, float3 colour, bool specular)
{
    float diffuse = saturate(dot(normal, toLight));
    float3 result = colour * diffuse;
    if (specular && diffuse > 0)
    {
        float3 halfway = normalize(toLight + toEye);
        // The two constants give the highlight's tightness together.
        result += colour * pow(saturate(dot(normal, halfway)), SpecularPower * SpecularStrength);
    }
    return result;
}

// Light reaching a surface point: ambient, the directional, point and spot lights and the
// scrolling light. shadow scales the first directional light, which is the shadow light.
float3 Lighting(float3 position, float3 normal, float shadow, bool specular)
{
    float3 toEye = normalize(EyeWorld - position);
#if SUN_ONLY
    // Frames lit by one directional light and the ambient alone, with no scrolling light bound:
    // the same sums without the loops, which cost the software rasteriser dearly per pixel.
    float3 light = Ambient.rgb;
    float3 sunColour = Directional[0].ColourIntensity.rgb * Directional[0].ColourIntensity.a;
    light += Shade(-normalize(Directional[0].DirectionOne.xyz), normal, toEye, sunColour, specular) * shadow;
    return light;
#else
    float3 light = Ambient.rgb + ScrollingLight(position);
    for (int d = 0; d < min(DirectionalCount, 2); ++d)
    {
        float3 colour = Directional[d].ColourIntensity.rgb * Directional[d].ColourIntensity.a;
        float3 lit = Shade(-normalize(Directional[d].DirectionOne.xyz), normal, toEye, colour, specular);
        light += d == 0 ? lit * shadow : lit;
    }
    for (int p = 0; p < min(PointCount, 8); ++p)
    {
        float3 offset = Points[p].PositionRange.xyz - position;
        float distance = length(offset);
        float falloff = saturate(1.0 - distance / max(Points[p].PositionRange.w, 0.0001));
        float3 colour = Points[p].ColourIntensity.rgb * Points[p].ColourIntensity.a * falloff;
        light += Shade(offset / max(distance, 0.0001), normal, toEye, colour, specular);
    }
    for (int s = 0; s < min(SpotCount, 4); ++s)
    {
        float3 offset = Spots[s].PositionRange.xyz - position;
        float distance = length(offset);
        float3 toLight = offset / max(distance, 0.0001);
        // Inside the cone when the angle to the axis is below half the whole cone angle.
        float cosHalfCone = sqrt(saturate((1.0 + Spots[s].DirectionCosCone.w) * 0.5));
        float axis = dot(-toLight, normalize(Spots[s].DirectionCosCone.xyz));
        float cone = smoothstep(cosHalfCone, lerp(cosHalfCone, 1.0, 0.2), axis);
        float falloff = saturate(1.0 - distance / max(Spots[s].PositionRange.w, 0.0001));
        float3 colour = Spots[s].ColourIntensity.rgb * Spots[s].ColourIntensity.a * falloff * cone;
        light += Shade(toLight, normal, toEye, colour, specular);
    }
    return light;
#endif
}

#endif

// What every vertex program hands to every pixel program. One struct for all of them: the GL
// back end matches the two stages by location, so every program declares the same members in
// the same order, whether it uses them or not. A vertex program whose pixel programs read only
// the first few members after Position sets VERTEX_OUTPUTS to their number and writes no more:
// the software rasteriser stores and copies every output of every vertex, read or not. The
// order runs from what most programs need to what few do; pixel programs declare them all.
#ifndef SHADER_COMMON_HLSLI
#define SHADER_COMMON_HLSLI

#ifndef VERTEX_OUTPUTS
#define VERTEX_OUTPUTS 7
#endif
#define HAS_COLOUR (VERTEX_OUTPUTS > 0)
#define HAS_NORMAL (VERTEX_OUTPUTS > 1)
#define HAS_WORLD_POSITION (VERTEX_OUTPUTS > 2)
#define HAS_UV (VERTEX_OUTPUTS > 3)
#define HAS_LIGHT_POSITION (VERTEX_OUTPUTS > 4)
#define HAS_TANGENT (VERTEX_OUTPUTS > 5)
#define HAS_SKY_DIRECTION (VERTEX_OUTPUTS > 6)

struct PixelInput
{
    float4 Position : SV_Position;
#if HAS_COLOUR
    float4 Colour : COLOR0;
#endif
#if HAS_NORMAL
    float3 Normal : NORMAL0;
#endif
#if HAS_WORLD_POSITION
    float3 WorldPosition : TEXCOORD0;
#endif
#if HAS_UV
    float2 UV : TEXCOORD1;
#endif
#if HAS_LIGHT_POSITION
    float4 LightPosition : TEXCOORD2;  // clip position seen from the shadow camera
#endif
#if HAS_TANGENT
    float3 Tangent : TANGENT0;
#endif
#if HAS_SKY_DIRECTION
    float3 SkyDirection : TEXCOORD3;
#endif
};

PixelInput EmptyPixelInput()
{
    PixelInput o;
    o.Position = float4(0, 0, 0, 1);
#if HAS_COLOUR
    o.Colour = float4(1, 1, 1, 1);
#endif
#if HAS_NORMAL
    o.Normal = float3(0, 1, 0);
#endif
#if HAS_WORLD_POSITION
    o.WorldPosition = float3(0, 0, 0);
#endif
#if HAS_UV
    o.UV = float2(0, 0);
#endif
#if HAS_LIGHT_POSITION
    o.LightPosition = float4(0, 0, 0, 1);
#endif
#if HAS_TANGENT
    o.Tangent = float3(1, 0, 0);
#endif
#if HAS_SKY_DIRECTION
    o.SkyDirection = float3(0, 0, 1);
#endif
    return o;
}

#endif

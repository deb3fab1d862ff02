// What every vertex program hands to every pixel program. One struct for all of them: the GL
// back end matches the two stages by location, so every program declares the same members in
// the same order, whether it uses them or not.
#ifndef SHADER_COMMON_HLSLI
#define SHADER_COMMON_HLSLI

struct PixelInput
{
    float4 Position : SV_Position;
    float4 Colour : COLOR0;
    float3 WorldPosition : TEXCOORD0;
    float3 Normal : NORMAL0;
    float3 Tangent : TANGENT0;
    float2 UV : TEXCOORD1;
    float4 LightPosition : TEXCOORD2;  // clip position seen from the shadow camera
    float3 SkyDirection : TEXCOORD3;
};

PixelInput EmptyPixelInput()
{
    PixelInput o;
    o.Position = float4(0, 0, 0, 1);
    o.Colour = float4(1, 1, 1, 1);
    o.WorldPosition = float3(0, 0, 0);
    o.Normal = float3(0, 1, 0);
    o.Tangent = float3(1, 0, 0);
    o.UV = float2(0, 0);
    o.LightPosition = float4(0, 0, 0, 1);
    o.SkyDirection = float3(0, 0, 1);
    return o;
}

#endif

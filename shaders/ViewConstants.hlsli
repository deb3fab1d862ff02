// The vertex programs' per-frame constants and instance data.
#ifndef VIEW_CONSTANTS_HLSLI
#define VIEW_CONSTANTS_HLSLI

cbuffer ViewConstants : register(b0)
{
    row_major float4x4 ViewProjection;       // 0
    row_major float4x4 Screen;               // 64: doubled game pixels to clip space
    row_major float4x4 LightViewProjection;  // 128
    float4 EyePosition;                      // 192
    float4 CameraUp;                         // 208
    float4 CameraRight;                      // 224
};

// One record per instance, read as float4 elements; matrices are stored row by row.
Buffer<float4> Instances : register(t0);

float4x4 InstanceMatrix(uint element)
{
    return float4x4(Instances.Load(element), Instances.Load(element + 1), Instances.Load(element + 2),
                    Instances.Load(element + 3));
}

#endif

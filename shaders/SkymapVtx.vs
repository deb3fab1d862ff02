// The sky sphere around the camera: one instance, its world matrix (64 bytes). It lands on the
// far plane (depth 1) and hands the view direction to the cube lookup.
#include "VertexCommon.hlsli"

struct VertexInput
{
    float4 Position : POSITION;
    uint Instance : SV_InstanceID;
};

PixelInput VS(VertexInput input)
{
    PixelInput o = EmptyPixelInput();
    float4 worldPosition = mul(InstanceMatrix(input.Instance * 4), float4(input.Position.xyz, 1));
    o.Position = mul(ViewProjection, worldPosition).xyww;
    o.WorldPosition = worldPosition.xyz;
    o.SkyDirection = worldPosition.xyz - EyePosition.xyz;
    return o;
}

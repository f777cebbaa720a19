shared uniform float4 MatDiffuse = {1, 1, 1, 1};
uniform shared float Scale;

shared float4x4 ModelViewProjection;
shared float Time;
int CullMode = 2;
technique t0 { pass p0 { CullMode = <CullMode>; } }

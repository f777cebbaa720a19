#define N 4
#define SQ(x) ((x) * (x))
#define CAT(a, b) a##b
#if defined(VS_PROFILE) && (N > 2 || SQ(3) == 9)
float4 CAT(Mat, Diffuse) <bool Instance = true; string Name = "d";> = {1, 0.5, -2, 1e3};
#elif 0
#error never
#else
int x;
#endif
float4x4 Palette[N];
texture DiffMap0;
samplerCUBE s = sampler_state { Texture = <DiffMap0>; AddressU = Clamp; MipMapLodBias = -1.5; };
technique t <int L = 2;> { pass a { CullMode = CW; ColorWriteEnable = Red | Alpha; StencilRef = 0x10;
  vertex { void main() { gl_Position = Palette[0] * vec4(SQ(1.0)); } } fragment { void main() { } } } pass { } }

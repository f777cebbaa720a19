//------------------------------------------------------------------------------
//  lib/shared.fxh
//
//  The parameters the engine sets on its shared effect ("shared.fx") and
//  which every effect of the pool sees. An effect includes this file to
//  read them; declaring one here with another type breaks every effect.
//
//  Matrices are the engine's: row vectors, translation in row 3. In GLSL
//  "M * v" is the engine's "v * M" (they are uploaded untransposed).
//------------------------------------------------------------------------------

// transforms
shared float4x4 Model;
shared float4x4 InvModel;
shared float4x4 View;
shared float4x4 InvView;
shared float4x4 Projection;
shared float4x4 ModelView;
shared float4x4 InvModelView;
shared float4x4 ModelViewProjection;

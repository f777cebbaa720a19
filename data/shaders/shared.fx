//------------------------------------------------------------------------------
//  shared.fx
//
//  The effect on which the engine sets the shared parameters (transforms,
//  eye, light, time, display size). It draws nothing: its only technique
//  is there because every effect selects one when it loads.
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

technique tShared
{
    pass p0
    {
    }
}

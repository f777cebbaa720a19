#ifndef N_VECTOR_H
#define N_VECTOR_H
//------------------------------------------------------------------------------
//  All vector types in one include.
//------------------------------------------------------------------------------
#include "mathlib/vector2.h"
#include "mathlib/vector3.h"
#include "mathlib/vector4.h"

#endif

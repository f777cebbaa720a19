#ifndef N_MATRIX_H
#define N_MATRIX_H
//------------------------------------------------------------------------------
//  Both matrix types in one include.
//------------------------------------------------------------------------------
#include "mathlib/matrix33.h"
#include "mathlib/matrix44.h"

#endif

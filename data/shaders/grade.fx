//------------------------------------------------------------------------------
//  grade.fx
//
//  The effect of the scene pass of the render path's section "graded": the
//  pass sets the post-effect render variables on the shared grading
//  parameters (lib/grade.fxh) that the "...Graded" techniques read. It
//  draws nothing.
//------------------------------------------------------------------------------
#include "lib/grade.fxh"

technique tGrade
{
    pass p0
    {
    }
}

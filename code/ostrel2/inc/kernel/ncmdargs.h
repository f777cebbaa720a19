#ifndef N_CMDARGS_H
#define N_CMDARGS_H
//------------------------------------------------------------------------------
//  nCmdArgs: the argument groups that script commands read and write
//  again and again: strings that are never null, and vectors, colours and
//  quaternions as runs of floats in x, y, z, w order.
//
//  In...   reads the next inputs of a command being run;
//  Out...  writes the next results of a command being run (a getter);
//  Put...  writes the next inputs of a command being saved (the persist
//          server's GetCmd / PutCmd).
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "mathlib/quaternion.h"
#include "mathlib/vector.h"

#include <initializer_list>

namespace nCmdArgs
{
/// a script's null string (":null:" in Tcl) reads as the empty string
inline const char* InString(nCmd* cmd)
{
    const char* s = cmd->In()->GetS();
    return s ? s : "";
}

/// a string result that is never null
inline void OutString(nCmd* cmd, const char* s)
{
    cmd->Out()->SetS(s ? s : "");
}

inline vector2 InVector2(nCmd* cmd)
{
    vector2 v;
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    return v;
}

inline vector3 InVector3(nCmd* cmd)
{
    vector3 v;
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    return v;
}

/// also a colour: r, g, b, a
inline vector4 InVector4(nCmd* cmd)
{
    vector4 v;
    v.x = cmd->In()->GetF();
    v.y = cmd->In()->GetF();
    v.z = cmd->In()->GetF();
    v.w = cmd->In()->GetF();
    return v;
}

inline quaternion InQuaternion(nCmd* cmd)
{
    quaternion q;
    q.x = cmd->In()->GetF();
    q.y = cmd->In()->GetF();
    q.z = cmd->In()->GetF();
    q.w = cmd->In()->GetF();
    return q;
}

/// the values in order into the results (&nCmd::Out) or the inputs (&nCmd::In)
inline void PutFloats(nCmd* cmd, nArg* (nCmd::*next)(), std::initializer_list<float> values)
{
    for (float f : values)
    {
        (cmd->*next)()->SetF(f);
    }
}

inline void OutVector2(nCmd* cmd, const vector2& v) { PutFloats(cmd, &nCmd::Out, {v.x, v.y}); }
inline void OutVector3(nCmd* cmd, const vector3& v) { PutFloats(cmd, &nCmd::Out, {v.x, v.y, v.z}); }
inline void OutVector4(nCmd* cmd, const vector4& v) { PutFloats(cmd, &nCmd::Out, {v.x, v.y, v.z, v.w}); }
inline void OutQuaternion(nCmd* cmd, const quaternion& q) { PutFloats(cmd, &nCmd::Out, {q.x, q.y, q.z, q.w}); }
inline void PutVector2(nCmd* cmd, const vector2& v) { PutFloats(cmd, &nCmd::In, {v.x, v.y}); }
inline void PutVector3(nCmd* cmd, const vector3& v) { PutFloats(cmd, &nCmd::In, {v.x, v.y, v.z}); }
inline void PutVector4(nCmd* cmd, const vector4& v) { PutFloats(cmd, &nCmd::In, {v.x, v.y, v.z, v.w}); }
inline void PutQuaternion(nCmd* cmd, const quaternion& q) { PutFloats(cmd, &nCmd::In, {q.x, q.y, q.z, q.w}); }
}

#endif

#ifndef PHYSICS_COMPOSITELOADER_H
#define PHYSICS_COMPOSITELOADER_H
//------------------------------------------------------------------------------
//  Physics::CompositeLoader
//
//  Reads the composite file "physics:NAME.xml": rigid bodies with their
//  shapes, the joints between them, static shapes and static collision
//  meshes, built through the physics server's factories into a new,
//  detached composite at the identity transform.
//
//      <Composite [type="ragdoll"] numBodies numJoints numMeshes [numShapes]>
//          BoxShape, SphereShape, CapsuleShape (static), MeshShape,
//          <RigidBody name numShapes [jointCollide model shadow joint pos rot]>
//              BoxShape pos rot size mat | SphereShape pos radius mat |
//              CapsuleShape pos rot radius length mat
//          BallAndSocket | Hinge | UniversalJoint | Slider | Hinge2 | AMotor
//
//  Each group is read in a pass of its own, so the order of the elements
//  does not matter and bodies exist before the joints that name them.
//  Joint stops and motor speeds are written in degrees, stored in radians.
//
//  The files come from outside: the loader refuses, with a message naming
//  the file and the fault, anything it can't build faithfully - counts that
//  disagree with the elements, unknown elements, missing or malformed
//  attributes, names of bodies or materials that don't exist, axes ODE
//  can't use - and then answers null, having built nothing that outlives
//  the call.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "physics/composite.h"
#include "util/nstring.h"

class nStream;

namespace Physics
{
class JointAxis;

class CompositeLoader
{
public:
    CompositeLoader();
    ~CompositeLoader();

    /// the composite of "physics:" + name + ".xml" (a Ragdoll for type
    /// "ragdoll"); null, with a message, when the file is refused
    Ptr<Composite> Load(const nString& name);
    /// the same from the text of a composite file, named as given in messages
    Ptr<Composite> LoadFromText(const nString& filename, const nString& text);

    /// larger files are refused unread
    enum { MaxFileSize = 16 * 1024 * 1024 };

private:
    /// the elements of one group of the composite
    struct Counts
    {
        int bodies = 0;
        int joints = 0;
        int staticShapes = 0;
    };

    /// prints why the file is refused (the first fault only); answers false
    bool Refuse(const char* format, ...) N_PRINTF_FORMAT(2, 3);
    /// the whole file into text
    bool ReadFile(const nString& path, nString& text);
    /// the composite element's children by group; refuses unknown ones
    bool CountChildren(Counts& counts);
    /// the composite element, with the cursor on it
    Ptr<Composite> Build();
    bool ReadStaticShapes(Composite* composite);
    bool ReadBodies(Composite* composite);
    bool ReadBody(Composite* composite);
    bool ReadJoints(Composite* composite);
    /// one joint element of the current kind
    Ptr<Joint> ReadJoint(const nString& kind, Composite* composite);
    bool ReadMeshes(Composite* composite);
    /// every child of the current element of that shape kind, in order
    bool ReadShapeKind(const char* kind, Composite* composite, RigidBody* body);
    Ptr<Shape> ReadShape(const char* kind);
    /// axis group n ("lostop"n ... "stopCfm"n); a motor group has no stops
    bool ReadAxisGroup(int n, bool motor, JointAxis& axis);

    // attributes of the current element; each refuses a missing required
    // one and a value that does not parse
    bool ReadString(const char* attr, nString& value);
    bool ReadInt(const char* attr, int& value);
    bool ReadFloat(const char* attr, float& value);
    bool ReadVector3(const char* attr, vector3& value);
    /// a rotation as quaternion x, y, z, w, normalised
    bool ReadRotation(const char* attr, matrix44& value);
    /// a length, radius or size: not negative
    bool ReadExtent(const char* attr, float& value);
    /// a direction: not of length zero
    bool ReadAxis(const char* attr, vector3& value);
    /// a material of the table
    bool ReadMaterial(int& materialType);
    /// the composite's body of that name, or refuses
    bool FindBody(Composite* composite, const nString& name, RigidBody*& body);

    nString filename;
    nStream* stream;
    bool refused;
};
}
#endif

//------------------------------------------------------------------------------
//  physics/compositeloader.cc
//------------------------------------------------------------------------------
#include "physics/compositeloader.h"

#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "physics/amotor.h"
#include "physics/balljoint.h"
#include "physics/boxshape.h"
#include "physics/capsuleshape.h"
#include "physics/hinge2joint.h"
#include "physics/hingejoint.h"
#include "physics/materialtable.h"
#include "physics/meshshape.h"
#include "physics/ragdoll.h"
#include "physics/server.h"
#include "physics/sliderjoint.h"
#include "physics/sphereshape.h"
#include "physics/universaljoint.h"
#include "xml/nstream.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Physics
{
namespace
{
// Turns a "physics:<name>.xml" description into a Composite built through the physics server, and
// refuses any file whose counts, elements or attributes don't check out. Load checks the name and
// reads the file, and LoadFromText parses the XML and hands it to Build. Build first counts the
// children against the declared totals, then reads static shapes, bodies, joints and meshes, in
// that order. The stream member points at the local XML stream only while Build runs. Every
// failure goes through Refuse, which logs the first reason and marks the load as refused, so
// LoadFromText returns null.
const char* const ShapeKinds[] = {"BoxShape", "SphereShape", "CapsuleShape"};
/// joints are read kind by kind in this order
const char* const JointKinds[] = {"BallAndSocket", "Hinge", "UniversalJoint", "Slider", "Hinge2", "AMotor"};

// This is an exact string comparison against each entry, stopping at the first match.
bool IsOneOf(const nString& name, const char* const* names, int num)
{
    for (int i = 0; i < num; i++)
    {
        if (name == names[i])
        {
            return true;
        }
    }
    return false;
}

bool IsShapeKind(const nString& name)
{
    // The count 3 must match the length of ShapeKinds; adding a kind means updating both.
    return IsOneOf(name, ShapeKinds, 3);
}

bool IsJointKind(const nString& name)
{
    // The count 6 must match the length of JointKinds.
    return IsOneOf(name, JointKinds, 6);
}

bool IsBlank(char c)
{
    // These are the only characters trimmed around a number; other whitespace makes the parse
    // fail.
    return (' ' == c) || ('\t' == c) || ('\n' == c) || ('\r' == c);
}

/// the whole text as one decimal number, blanks around it allowed, in
/// any locale; false for anything else
template <class T>
bool ParseNumber(const char* text, T& value)
{
    // Blanks are trimmed from both ends, so " 12 " is parsed as "12", while "1 2" still fails
    // because the inner blank is left in place.
    const char* end = text + strlen(text);
    while ((text < end) && IsBlank(*text))
    {
        text++;
    }
    while ((end > text) && IsBlank(end[-1]))
    {
        end--;
    }
    // std::from_chars ignores the locale and accepts neither leading whitespace nor a leading '+',
    // which is why the trimming above is needed.
    const std::from_chars_result result = std::from_chars(text, end, value);
    // The parse must succeed, use up every trimmed character and not be empty. For example, "12a"
    // stops early and an all-blank text leaves nothing to parse.
    return (result.ec == std::errc()) && (result.ptr == end) && (text < end);
}

/// a float the simulation can use: finite in single precision
bool ParseFloat(const char* text, float& value)
{
    // Parsing goes through double so that a value out of float range turns into infinity here
    // instead of failing on parse. For example, "1e39" becomes inf and is refused.
    double d = 0.0;
    if (!ParseNumber(text, d))
    {
        return false;
    }
    value = float(d);
    return std::isfinite(value);
}

/// the numbers of a vector text, separated by commas, blanks or tabs
bool ParseFloats(const nString& text, int num, float* values)
{
    nArray<nString> tokens(4, 4);
    // The token count must equal num exactly, so a vector with two or four numbers fails where
    // three are expected.
    if (text.Tokenize(", \t", tokens) != num)
    {
        return false;
    }
    for (int i = 0; i < num; i++)
    {
        if (!ParseFloat(tokens[i].Get(), values[i]))
        {
            return false;
        }
    }
    return true;
}

/// what ODE needs to build a frame from two axes
bool Parallel(const vector3& a, const vector3& b)
{
    // The axes count as parallel when the sine of the angle between them is at most 1e-6. For
    // example, (1,0,0) and (2,0,0) have a zero cross product and are refused as a pair.
    const vector3 c = vector3::Cross(a, b);
    return c.Len() <= 1e-6f * a.Len() * b.Len();
}

/// a composite name stays inside the "physics" folder
bool IsSafeName(const nString& name)
{
    // An empty name, an absolute path, or a name containing ':' or a backslash is refused.
    if (name.IsEmpty() || ('/' == name[0]) || name.ContainsCharFromSet(":\\"))
    {
        return false;
    }
    nArray<nString> parts;
    name.Tokenize("/", parts);
    for (int i = 0; i < parts.Size(); i++)
    {
        // Any ".." segment is refused, so "ragdoll/../x" fails while "ragdoll/arm" passes.
        if (parts[i] == "..")
        {
            return false;
        }
    }
    return true;
}
}

//------------------------------------------------------------------------------
CompositeLoader::CompositeLoader() :
    stream(nullptr),
    refused(false)
{
}

//------------------------------------------------------------------------------
CompositeLoader::~CompositeLoader()
{
}

//------------------------------------------------------------------------------
bool CompositeLoader::Refuse(const char* format, ...)
{
    // Only the first reason is logged, because later failures usually follow from it. The return
    // value is always false, so callers can write "return this->Refuse(...)".
    if (!this->refused)
    {
        this->refused = true;
        nString reason;
        va_list args;
        va_start(args, format);
        reason.FormatArgs(format, args);
        va_end(args);
        n_log_print("Physics::CompositeLoader: '%s' %s!\n", this->filename.Get(), reason.Get());
    }
    return false;
}

//------------------------------------------------------------------------------
Ptr<Composite> CompositeLoader::Load(const nString& name)
{
    n_assert2(name.IsValid(), "!filename.IsEmpty()");
    // The file name is formatted before the checks so that every Refuse message names the file.
    // The refused flag is reset for each load.
    this->filename.Format("physics:%s.xml", name.Get());
    this->refused = false;
    if (!IsSafeName(name))
    {
        // An unsafe name is logged directly instead of through Refuse, and no file access is
        // attempted.
        n_log_print("Physics::CompositeLoader: invalid composite name '%s'!\n", name.Get());
        return nullptr;
    }
    nString text;
    if (!this->ReadFile(this->filename, text))
    {
        return nullptr;
    }
    return this->LoadFromText(this->filename, text);
}

//------------------------------------------------------------------------------
bool CompositeLoader::ReadFile(const nString& path, nString& text)
{
    // The file object is released on every path, but it is closed only when opening succeeded.
    nFile* file = nFileServer2::Instance()->NewFileObject();
    bool read = false;
    if (!file->Open(path, "rb"))
    {
        this->Refuse("can't be opened");
    }
    else
    {
        const int size = file->GetSize();
        // The size check runs before the allocation, so a negative or oversized file never sizes
        // the buffer.
        if ((size < 0) || (size > MaxFileSize))
        {
            this->Refuse("is larger than %d bytes", int(MaxFileSize));
        }
        else
        {
            // The extra zero byte ends the text after the last byte that was read.
            std::vector<char> buffer(size_t(size) + 1, 0);
            if (file->Read(buffer.data(), size) != size)
            {
                this->Refuse("can't be read");
            }
            else
            {
                text = buffer.data();
                read = true;
            }
        }
        file->Close();
    }
    file->Release();
    return read;
}

//------------------------------------------------------------------------------
Ptr<Composite> CompositeLoader::LoadFromText(const nString& fileName, const nString& text)
{
    // The name and the refused state are set again here, so text can be loaded directly without
    // going through Load.
    this->filename = fileName;
    this->refused = false;
    nStream xml;
    xml.SetFilename(fileName);
    Ptr<Composite> composite;
    if (!xml.OpenString(text))
    {
        this->Refuse("is no well-formed XML");
    }
    else if (!xml.SetToElement("/Composite"))
    {
        // This sets the refused flag directly and logs its own message instead of going through
        // Refuse.
        this->refused = true;
        n_log_print("Not a valid physics composite file: '%s'!\n", fileName.Get());
    }
    else
    {
        // Every reading method dereferences the stream, so it is valid only while Build runs.
        this->stream = &xml;
        composite = this->Build();
        this->stream = nullptr;
    }
    xml.Close();
    // A refusal anywhere during building yields null, even if Build returned a composite.
    return this->refused ? nullptr : composite;
}

//------------------------------------------------------------------------------
bool CompositeLoader::CountChildren(Counts& counts)
{
    // Each direct child is counted by kind. MeshShape and the primitive shapes both count toward
    // the static total that Build compares against numShapes plus numMeshes.
    if (!this->stream->SetToFirstChild())
    {
        return true;
    }
    do
    {
        const nString name = this->stream->GetCurrentNodeName();
        if (name == "RigidBody")
        {
            counts.bodies++;
        }
        else if (IsJointKind(name))
        {
            counts.joints++;
        }
        else if (IsShapeKind(name) || (name == "MeshShape"))
        {
            counts.staticShapes++;
        }
        else
        {
            // a misspelt or unknown joint kind lands here too
            this->stream->SetToParent();
            // The stream moves back to the Composite element before the refusal.
            return this->Refuse("has an unknown element '%s'", name.Get());
        }
    } while (this->stream->SetToNextChild());
    return true;
}

//------------------------------------------------------------------------------
/**
    The counts are checked against the elements before anything is built,
    so a count never sizes more than the file holds.
*/
Ptr<Composite> CompositeLoader::Build()
{
    int numBodies = 0;
    int numJoints = 0;
    int numMeshes = 0;
    int numShapes = 0;
    // numBodies, numJoints and numMeshes are required. numShapes is optional and stays 0 when it
    // is absent.
    if (!(this->ReadInt("numBodies", numBodies) && this->ReadInt("numJoints", numJoints) &&
          this->ReadInt("numMeshes", numMeshes)))
    {
        return nullptr;
    }
    if (this->stream->HasAttr("numShapes") && !this->ReadInt("numShapes", numShapes))
    {
        return nullptr;
    }
    Counts counts;
    if (!this->CountChildren(counts))
    {
        return nullptr;
    }
    // Negative declared counts are refused here, after the children have been counted.
    if ((numBodies < 0) || (numJoints < 0) || (numMeshes < 0) || (numShapes < 0))
    {
        this->Refuse("declares a negative count");
        return nullptr;
    }
    // The sum is taken in long long so that two counts near INT_MAX cannot overflow. For example,
    // 2e9 + 2e9 gives 4e9, which no element count can equal, so it is refused below.
    const long long numStatic = (long long)numShapes + numMeshes;
    if ((numBodies != counts.bodies) || (numJoints != counts.joints) || (numStatic != counts.staticShapes))
    {
        this->Refuse("declares %d bodies, %d joints and %lld static shapes and meshes, but holds %d, %d and %d",
                     numBodies, numJoints, numStatic, counts.bodies, counts.joints, counts.staticShapes);
        return nullptr;
    }

    Server* server = Server::Instance();
    Ptr<Composite> composite;
    // A composite whose type attribute is "ragdoll" is created as a ragdoll, which must still be a
    // Composite, as the assert below checks.
    if (this->stream->HasAttr("type") && (this->stream->GetString("type") == "ragdoll"))
    {
        composite = server->CreateRagdoll();
    }
    else
    {
        composite = server->CreateComposite();
    }
    n_assert(composite.isvalid());
    n_assert(composite->IsA(&Composite::RTTI));

    // Groups are opened only when they are non-empty, and the End calls below mirror this. Since
    // the counts matched, the Add calls fill each opened group exactly.
    if (numBodies > 0)
    {
        composite->BeginBodies(numBodies);
    }
    if (numJoints > 0)
    {
        composite->BeginJoints(numJoints);
    }
    if (numStatic > 0)
    {
        composite->BeginShapes(int(numStatic));
    }
    // Static primitives come first and meshes last, so the shape array holds the primitives before
    // the meshes. Bodies are read before joints so that FindBody can resolve the names in body1
    // and body2.
    if (!(this->ReadStaticShapes(composite) && this->ReadBodies(composite) && this->ReadJoints(composite) &&
          this->ReadMeshes(composite)))
    {
        return nullptr;
    }
    if (numBodies > 0)
    {
        composite->EndBodies();
    }
    if (numJoints > 0)
    {
        composite->EndJoints();
    }
    if (numStatic > 0)
    {
        composite->EndShapes();
    }
    return composite;
}

//------------------------------------------------------------------------------
bool CompositeLoader::ReadStaticShapes(Composite* composite)
{
    for (const char* kind : ShapeKinds)
    {
        // Static shapes use the same reader as body shapes but pass no body, so they go to the
        // composite.
        if (!this->ReadShapeKind(kind, composite, nullptr))
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool CompositeLoader::ReadShapeKind(const char* kind, Composite* composite, RigidBody* body)
{
    // A call must not pass both a composite and a body; the body receives the shapes when one is
    // given.
    n_assert(!body || !composite);
    if (!this->stream->SetToFirstChild(kind))
    {
        // A missing element of this kind means there are no shapes of it, which is not an error.
        return true;
    }
    do
    {
        Ptr<Shape> shape = this->ReadShape(kind);
        if (!shape.isvalid())
        {
            return false;
        }
        if (body)
        {
            body->AddShape(shape);
        }
        else
        {
            composite->AddShape(shape);
        }
    } while (this->stream->SetToNextChild(kind));
    return true;
}

//------------------------------------------------------------------------------
Ptr<Shape> CompositeLoader::ReadShape(const char* kind)
{
    vector3 pos;
    matrix44 transform;
    int material = -1;
    // A sphere reads no 'rot', so its transform carries only the position.
    const bool isSphere = (0 == strcmp(kind, "SphereShape"));
    if (!(this->ReadVector3("pos", pos) && (isSphere || this->ReadRotation("rot", transform)) &&
          this->ReadMaterial(material)))
    {
        return nullptr;
    }
    // The rotation is written into the matrix first and the translation after it.
    transform.SetTranslation(pos);

    Server* server = Server::Instance();
    Ptr<Shape> shape;
    if (0 == strcmp(kind, "BoxShape"))
    {
        vector3 size;
        if (!this->ReadVector3("size", size))
        {
            return nullptr;
        }
        // A zero size is accepted, but a negative size on any axis is refused.
        if ((size.x < 0.0f) || (size.y < 0.0f) || (size.z < 0.0f))
        {
            this->Refuse("BoxShape: attribute 'size' is negative");
            return nullptr;
        }
        shape = server->CreateBoxShape(transform, material, size);
    }
    else if (isSphere)
    {
        float radius = 0.0f;
        // ReadExtent refuses a negative radius but allows zero.
        if (!this->ReadExtent("radius", radius))
        {
            return nullptr;
        }
        shape = server->CreateSphereShape(transform, material, radius);
    }
    else
    {
        float radius = 0.0f;
        float length = 0.0f;
        if (!(this->ReadExtent("radius", radius) && this->ReadExtent("length", length)))
        {
            return nullptr;
        }
        shape = server->CreateCapsuleShape(transform, material, radius, length);
    }
    n_assert2(shape.isvalid(), "shape != 0");
    return shape;
}

//------------------------------------------------------------------------------
bool CompositeLoader::ReadBodies(Composite* composite)
{
    if (!this->stream->SetToFirstChild("RigidBody"))
    {
        return true;
    }
    do
    {
        if (!this->ReadBody(composite))
        {
            return false;
        }
    } while (this->stream->SetToNextChild("RigidBody"));
    return true;
}

//------------------------------------------------------------------------------
bool CompositeLoader::ReadBody(Composite* composite)
{
    nString name;
    int numShapes = 0;
    // 'name' and 'numShapes' are required on every body.
    if (!(this->ReadString("name", name) && this->ReadInt("numShapes", numShapes)))
    {
        return false;
    }
    // a body holds primitive shapes only
    int numChildren = 0;
    // All children are checked and counted before the body is created, so BeginShapes below is
    // sized by a count that matches the file.
    if (this->stream->SetToFirstChild())
    {
        do
        {
            const nString child = this->stream->GetCurrentNodeName();
            if (!IsShapeKind(child))
            {
                this->stream->SetToParent();
                return this->Refuse("RigidBody '%s': has an unknown element '%s'", name.Get(), child.Get());
            }
            numChildren++;
        } while (this->stream->SetToNextChild());
    }
    if (numShapes != numChildren)
    {
        return this->Refuse("RigidBody '%s': declares %d shapes, but holds %d", name.Get(), numShapes, numChildren);
    }

    vector3 pos;
    matrix44 initial;
    // 'pos' and 'rot' are optional; a missing one keeps the default vector or matrix.
    if (this->stream->HasAttr("pos") && !this->ReadVector3("pos", pos))
    {
        return false;
    }
    if (this->stream->HasAttr("rot") && !this->ReadRotation("rot", initial))
    {
        return false;
    }
    initial.SetTranslation(pos);

    Ptr<RigidBody> body = Server::Instance()->CreateRigidBody();
    n_assert2(body.isvalid(), "body != 0");
    body->SetName(name);
    // Joint collision is off unless 'jointCollide' is present and true.
    body->SetJointCollide(this->stream->HasAttr("jointCollide") && this->stream->GetBool("jointCollide"));
    const struct
    {
        const char* attr;
        RigidBody::LinkType type;
    } links[] = {{"model", RigidBody::ModelNode}, {"shadow", RigidBody::ShadowNode}, {"joint", RigidBody::JointNode}};
    for (const auto& link : links)
    {
        // Each link name is optional and is set only when its attribute is present.
        if (this->stream->HasAttr(link.attr))
        {
            body->SetLinkName(link.type, this->stream->GetString(link.attr));
        }
    }
    body->BeginShapes(numShapes);
    body->SetInitialTransform(initial);
    for (const char* kind : ShapeKinds)
    {
        if (!this->ReadShapeKind(kind, nullptr, body))
        {
            return false;
        }
    }
    body->EndShapes();
    // The body is added only after all its shapes have been read; AddBody makes the composite its
    // owner.
    composite->AddBody(body);
    return true;
}

//------------------------------------------------------------------------------
bool CompositeLoader::ReadJoints(Composite* composite)
{
    for (const char* kind : JointKinds)
    {
        if (!this->stream->SetToFirstChild(kind))
        {
            continue;
        }
        do
        {
            // Each joint is added as soon as it is read. Since the counts matched, this never goes
            // beyond the size given to BeginJoints.
            Ptr<Joint> joint = this->ReadJoint(kind, composite);
            if (!joint.isvalid())
            {
                return false;
            }
            composite->AddJoint(joint);
        } while (this->stream->SetToNextChild(kind));
    }
    return true;
}

//------------------------------------------------------------------------------
Ptr<Joint> CompositeLoader::ReadJoint(const nString& kind, Composite* composite)
{
    RigidBody* bodies[2] = {nullptr, nullptr};
    const char* const bodyAttrs[2] = {"body1", "body2"};
    for (int i = 0; i < 2; i++)
    {
        // Both body attributes are optional, and a missing one leaves that slot null. A name that
        // is present must match a body that has already been read.
        if (this->stream->HasAttr(bodyAttrs[i]) &&
            !this->FindBody(composite, this->stream->GetString(bodyAttrs[i]), bodies[i]))
        {
            return nullptr;
        }
    }
    // A joint that joins a body to itself is refused, but two empty slots pass this check.
    if (bodies[0] && (bodies[0] == bodies[1]))
    {
        this->Refuse("%s: joins body '%s' to itself", kind.Get(), bodies[0]->GetName().Get());
        return nullptr;
    }

    Server* server = Server::Instance();
    Ptr<Joint> joint;
    vector3 anchor;
    if (kind == "BallAndSocket")
    {
        Ptr<BallJoint> ball = server->CreateBallJoint();
        if (!this->ReadVector3("anchor", anchor))
        {
            return nullptr;
        }
        ball->SetAnchor(anchor);
        joint = ball.get();
    }
    else if (kind == "Hinge")
    {
        Ptr<HingeJoint> hinge = server->CreateHingeJoint();
        // The axis direction is read first, followed by its optional stops and its seven required
        // numbers under the suffix 0.
        if (!(this->ReadVector3("anchor", anchor) && this->ReadAxis("axis", hinge->GetAxis(0).axis) &&
              this->ReadAxisGroup(0, false, hinge->GetAxis(0))))
        {
            return nullptr;
        }
        hinge->SetAnchor(anchor);
        joint = hinge.get();
    }
    else if (kind == "UniversalJoint" || kind == "Hinge2")
    {
        Ptr<Joint> twoAxes;
        if (kind == "Hinge2")
        {
            twoAxes = server->CreateHinge2Joint();
        }
        else
        {
            twoAxes = server->CreateUniversalJoint();
        }
        // Both axes need their own groups, with suffixes 0 and 1, and the two axes must not be
        // parallel.
        if (!(this->ReadVector3("anchor", anchor) && this->ReadAxis("axis1", twoAxes->GetAxis(0).axis) &&
              this->ReadAxisGroup(0, false, twoAxes->GetAxis(0)) &&
              this->ReadAxis("axis2", twoAxes->GetAxis(1).axis) && this->ReadAxisGroup(1, false, twoAxes->GetAxis(1))))
        {
            return nullptr;
        }
        if (Parallel(twoAxes->GetAxis(0).axis, twoAxes->GetAxis(1).axis))
        {
            this->Refuse("%s: 'axis1' and 'axis2' are parallel", kind.Get());
            return nullptr;
        }
        if (kind == "Hinge2")
        {
            Hinge2Joint* hinge2 = static_cast<Hinge2Joint*>(twoAxes.get());
            float erp = 0.0f;
            float cfm = 0.0f;
            // The suspension values are required before the body check below.
            if (!(this->ReadFloat("suspERP", erp) && this->ReadFloat("suspCFM", cfm)))
            {
                return nullptr;
            }
            // ODE builds a hinge-2 only between two bodies
            if (!(bodies[0] && bodies[1]))
            {
                this->Refuse("Hinge2: needs 'body1' and 'body2'");
                return nullptr;
            }
            hinge2->SetAnchor(anchor);
            hinge2->SetSuspensionErp(erp);
            hinge2->SetSuspensionCfm(cfm);
        }
        else
        {
            static_cast<UniversalJoint*>(twoAxes.get())->SetAnchor(anchor);
        }
        joint = twoAxes;
    }
    else if (kind == "Slider")
    {
        Ptr<SliderJoint> slider = server->CreateSliderJoint();
        if (!(this->ReadAxis("axis", slider->GetAxis(0).axis) && this->ReadAxisGroup(0, false, slider->GetAxis(0))))
        {
            return nullptr;
        }
        joint = slider.get();
    }
    else
    {
        n_assert(kind == "AMotor");
        Ptr<AMotor> motor = server->CreateAMotor();
        int numAxes = 0;
        // 'numAxis' is required; only axes 0 and 1 are read from the file.
        if (!this->ReadInt("numAxis", numAxes))
        {
            return nullptr;
        }
        // axes 0 and 1 always come from the file; a third keeps its defaults
        if ((numAxes < 2) || (numAxes > AMotor::MaxAxes))
        {
            // Counts below 2 or above AMotor::MaxAxes are refused before SetNumAxes is called.
            this->Refuse("AMotor: 'numAxis' is %d, but an angular motor here has 2 or 3 axes", numAxes);
            return nullptr;
        }
        motor->SetNumAxes(numAxes);
        if (!(this->ReadAxis("axis1", motor->GetAxis(0).axis) && this->ReadAxisGroup(0, true, motor->GetAxis(0)) &&
              this->ReadAxis("axis2", motor->GetAxis(1).axis) && this->ReadAxisGroup(1, true, motor->GetAxis(1))))
        {
            return nullptr;
        }
        joint = motor.get();
    }
    // The bodies are set here for every joint kind, and the 'joint' link name is optional.
    joint->SetBodies(bodies[0], bodies[1]);
    if (this->stream->HasAttr("joint"))
    {
        joint->SetLinkName(this->stream->GetString("joint"));
    }
    return joint;
}

//------------------------------------------------------------------------------
bool CompositeLoader::ReadAxisGroup(int n, bool motor, JointAxis& axis)
{
    // Attribute names carry the axis index as a suffix; for n = 1 this gives "lostop1", "vel1" and
    // so on. Stops are optional, given in degrees, and only enable the limit when present. Motor
    // axes skip stops entirely.
    char name[32];
    if (!motor)
    {
        snprintf(name, sizeof(name), "lostop%d", n);
        if (this->stream->HasAttr(name))
        {
            if (!this->ReadFloat(name, axis.loStop))
            {
                return false;
            }
            // Degrees are converted to radians: a lostop of -90 becomes about -1.571.
            axis.loStop = n_deg2rad(axis.loStop);
            axis.loStopEnabled = true;
        }
        snprintf(name, sizeof(name), "histop%d", n);
        if (this->stream->HasAttr(name))
        {
            if (!this->ReadFloat(name, axis.hiStop))
            {
                return false;
            }
            axis.hiStop = n_deg2rad(axis.hiStop);
            axis.hiStopEnabled = true;
        }
    }
    const struct
    {
        const char* attr;
        float* field;
    } fields[] = {
        {"vel", &axis.velocity}, {"fmax", &axis.fmax},       {"fudge", &axis.fudgeFactor},  {"bounce", &axis.bounce},
        {"cfm", &axis.cfm},      {"stopErp", &axis.stopErp}, {"stopCfm", &axis.stopCfm},
    };
    // All seven values are required for each axis, so a missing one such as "bounce0" refuses the
    // joint.
    for (const auto& f : fields)
    {
        snprintf(name, sizeof(name), "%s%d", f.attr, n);
        if (!this->ReadFloat(name, *f.field))
        {
            return false;
        }
    }
    // Only the velocity is converted from degrees, so vel0="180" becomes pi. The remaining values
    // are kept as they are read.
    axis.velocity = n_deg2rad(axis.velocity);
    return true;
}

//------------------------------------------------------------------------------
bool CompositeLoader::ReadMeshes(Composite* composite)
{
    if (!this->stream->SetToFirstChild("MeshShape"))
    {
        return true;
    }
    do
    {
        nString file;
        int material = -1;
        // Both 'file' and 'mat' are required, and an empty file name is refused below.
        if (!(this->ReadString("file", file) && this->ReadMaterial(material)))
        {
            return false;
        }
        if (file.IsEmpty())
        {
            return this->Refuse("MeshShape: attribute 'file' is empty");
        }
        // A mesh gets a default matrix and no position of its own. Attach and SetTransform place
        // it at the composite transform.
        composite->AddShape(Server::Instance()->CreateMeshShape(matrix44(), material, file));
    } while (this->stream->SetToNextChild("MeshShape"));
    return true;
}

//------------------------------------------------------------------------------
bool CompositeLoader::FindBody(Composite* composite, const nString& name, RigidBody*& body)
{
    if (!composite->HasBodyWithName(name))
    {
        return this->Refuse("%s: names the body '%s', which the composite doesn't have",
                            this->stream->GetCurrentNodeName().Get(), name.Get());
    }
    // With duplicate names, the joint links to the first body of that name.
    body = composite->GetBodyByName(name);
    return true;
}

//------------------------------------------------------------------------------
//  Attributes
//------------------------------------------------------------------------------
bool CompositeLoader::ReadString(const char* attr, nString& value)
{
    if (!this->stream->HasAttr(attr))
    {
        // The refusal names the current element, so the message shows where the attribute was
        // missing.
        return this->Refuse("%s: attribute '%s' is missing", this->stream->GetCurrentNodeName().Get(), attr);
    }
    value = this->stream->GetString(attr);
    return true;
}

bool CompositeLoader::ReadInt(const char* attr, int& value)
{
    nString text;
    if (!this->ReadString(attr, text))
    {
        return false;
    }
    // Only whole numbers pass: " 3 " is accepted, while "3.0" or "3x" is refused.
    if (!ParseNumber(text.Get(), value))
    {
        return this->Refuse("%s: attribute '%s' is no whole number ('%s')", this->stream->GetCurrentNodeName().Get(),
                            attr, text.Get());
    }
    return true;
}

bool CompositeLoader::ReadFloat(const char* attr, float& value)
{
    nString text;
    if (!this->ReadString(attr, text))
    {
        return false;
    }
    // The value must be finite in single precision.
    if (!ParseFloat(text.Get(), value))
    {
        return this->Refuse("%s: attribute '%s' is no finite number ('%s')", this->stream->GetCurrentNodeName().Get(),
                            attr, text.Get());
    }
    return true;
}

bool CompositeLoader::ReadVector3(const char* attr, vector3& value)
{
    nString text;
    if (!this->ReadString(attr, text))
    {
        return false;
    }
    float v[3];
    // Exactly three finite numbers are needed.
    if (!ParseFloats(text, 3, v))
    {
        return this->Refuse("%s: attribute '%s' is no vector of three finite numbers ('%s')",
                            this->stream->GetCurrentNodeName().Get(), attr, text.Get());
    }
    value.Set(v[0], v[1], v[2]);
    return true;
}

/**
    Exporters write unit quaternions; one that is a little off is
    normalised so the bodies get a true rotation, as ODE needs.
*/
bool CompositeLoader::ReadRotation(const char* attr, matrix44& value)
{
    nString text;
    if (!this->ReadString(attr, text))
    {
        return false;
    }
    float v[4];
    if (!ParseFloats(text, 4, v))
    {
        return this->Refuse("%s: attribute '%s' is no quaternion of four finite numbers ('%s')",
                            this->stream->GetCurrentNodeName().Get(), attr, text.Get());
    }
    quaternion q(v[0], v[1], v[2], v[3]);
    const float len = q.Len();
    // The negated comparison also catches NaN, and the finiteness check catches a length that
    // overflows from huge components.
    if (!(len > 1e-6f) || !std::isfinite(len))
    {
        return this->Refuse("%s: attribute '%s' is no rotation ('%s')", this->stream->GetCurrentNodeName().Get(), attr,
                            text.Get());
    }
    // Normalisation example: (0,0,0,2) has length 2 and becomes (0,0,0,1).
    q.Set(q.x / len, q.y / len, q.z / len, q.w / len);
    value.SetQuaternion(q);
    return true;
}

bool CompositeLoader::ReadExtent(const char* attr, float& value)
{
    if (!this->ReadFloat(attr, value))
    {
        return false;
    }
    // Zero is accepted; only negative extents are refused.
    if (value < 0.0f)
    {
        return this->Refuse("%s: attribute '%s' is negative", this->stream->GetCurrentNodeName().Get(), attr);
    }
    return true;
}

bool CompositeLoader::ReadAxis(const char* attr, vector3& value)
{
    if (!this->ReadVector3(attr, value))
    {
        return false;
    }
    // The axis must have a positive, finite length. It is not normalised here.
    if (!(value.Len() > 0.0f) || !std::isfinite(value.Len()))
    {
        return this->Refuse("%s: attribute '%s' is no direction", this->stream->GetCurrentNodeName().Get(), attr);
    }
    return true;
}

bool CompositeLoader::ReadMaterial(int& materialType)
{
    nString name;
    if (!this->ReadString("mat", name))
    {
        return false;
    }
    materialType = MaterialTable::StringToMaterialType(name.Get());
    // StringToMaterialType gives -1 for a name it doesn't know, and that case is refused.
    if (-1 == materialType)
    {
        return this->Refuse("%s: names the unknown material '%s'", this->stream->GetCurrentNodeName().Get(),
                            name.Get());
    }
    return true;
}
}

#ifndef PROPERTIES_CHASECAMERAPROPERTY_H
#define PROPERTIES_CHASECAMERAPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::ChaseCameraProperty
//
//  A camera behind and above its entity, at a distance the camera messages
//  change between limits. The camera swings after the entity when it
//  turns: a lag, shared by every chase camera of the process, trails the
//  entity's heading and settles within a few dozen frames.
//
//  Derived cameras (the game's chase cameras) use the further state kept
//  here: the orbit angles that Message::CameraOrbit turns, two feedback
//  loops reset when the focus is obtained, and a placement pulled in front
//  of obstacles between the look-at point and the camera.
//------------------------------------------------------------------------------
#include "mathlib/polar.h"
#include "physics/filterset.h"
#include "properties/cameraproperty.h"
#include "util/feedbackloop.h"

namespace Properties
{
class ChaseCameraProperty : public CameraProperty
{
    VL_DECLARE_FACTORY(ChaseCameraProperty)
public:
    ChaseCameraProperty();
    virtual ~ChaseCameraProperty();

    /// CameraOrbit, CameraReset and CameraDistance
    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;
    /// the camera property's, then the chase camera's
    void SetupDefaultAttributes() override;
    /// then back to the entity's heading and the default distance
    void OnActivate() override;
    /// the two loops start at the camera as it is
    void OnObtainCameraFocus() override;
    /// the frame's camera messages, the placement, the shake
    void OnRender() override;

    /// the camera pulled in front of the nearest obstacle on the line from
    /// the look-at point, never stopped by the entity's own body
    virtual vector3 DoCollideCheck(const vector3& lookAtPoint, const vector3& cameraPosition);
    /// orbit angles to the entity's heading with the default tilt, the
    /// distance to Attr::CameraDistance
    virtual void HandleCameraReset();
    /// turns the orbit by the input time source's frame time
    virtual void HandleCameraOrbit(float horizontal, float vertical);
    /// a step closer (negative) or farther, within the limits
    virtual void HandleCameraDistanceChange(float value);
    /// places the camera behind the entity
    virtual void UpdateCamera();

    const polar2& GetCameraAngles() const { return this->cameraAngles; }
    float GetCameraDistance() const { return this->cameraDistance; }
    const FeedbackLoop& GetPositionLoop() const { return this->cameraPos; }
    const FeedbackLoop& GetLookatLoop() const { return this->cameraLookat; }
    /// the lag every chase camera of the process trails behind its entity
    static const vector3& GetLag() { return Lag(); }

    /// The distance along to - from at which the first of four rays hits
    /// something: rays of the radius above, below, left and right of the
    /// line (left and right by the transform's x axis). The whole distance
    /// and false when none does.
    static bool FindClosestCameraCollision(const vector3& from, const vector3& to, const vector3& up,
                                           const matrix44& m, float radius, const Physics::FilterSet& excludeSet,
                                           float& distance);

protected:
    static vector3& Lag();

    polar2 cameraAngles;
    float cameraDistance;
    FeedbackLoop cameraPos;
    FeedbackLoop cameraLookat;
};
}
#endif

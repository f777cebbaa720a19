#ifndef TESTS_VELDORIN_PROPERTIES_VIEWERTEST_H
#define TESTS_VELDORIN_PROPERTIES_VIEWERTEST_H
//------------------------------------------------------------------------------
//  The property world with what the camera, input and gripper properties
//  use besides: the input, audio and visual-effects layers and the focus
//  manager, an environment-query double whose mouse hit a test sets, and
//  the framework's mouse mappings and "ctrl". The engine input states
//  of the viewer cameras are mapped to keys: "vwrReset" to home (down),
//  "lmbPressed", "mmbPressed", "rmbPressed" to a, b, c, "ctrlPressed" to
//  ctrl and the sliders "vwrLeft", "vwrRight", "vwrUp", "vwrDown" to the
//  arrow keys (all held).
//
//  Frame() runs one frame the way the game state does, with fixed clocks:
//  the input step, the focus manager, then the entity passes and the
//  physics step; input and system time move by the frame time.
//------------------------------------------------------------------------------
#include "support/veldorin/propertytest.h"

#include "input/ninputevent.h"
#include "managers/envquerymanager.h"
#include "managers/focusmanager.h"

namespace viewertest
{
/// the mouse hit a test chooses, in place of a pick through the physics
class EnvQueryDouble : public Managers::EnvQueryManager
{
    VL_DECLARE_CLASS(EnvQueryDouble)
public:
    void OnFrame() override {}
    bool HasMouseIntersection() const override { return this->hit; }
    const vector3& GetMouseIntersectionPoint() const override { return this->point; }

    bool hit = false;
    vector3 point;
};
}

class ViewerTest : public PropertyTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    int Layers() const override;
    int Managers() const override;

    /// one frame of that length
    void Frame(double frameTime = 0.02);
    /// a raw key event for the next frame
    void Key(nInputEvent::Type type, const char* keyName);
    /// a raw button event of the window's mouse at a window-relative position
    void MouseButton(nInputEvent::Type type, int button, float x = 0.5f, float y = 0.5f);
    /// a relative mouse movement on the axis (0 -x, 1 +x, 2 -y, 3 +y)
    void MouseAxis(int axis, float value);
    /// a notch of the wheel of that mapping ("mouseWheelUp", "mouseWheelDown")
    void WheelNotch(const char* mappingName);
    /// the camera entity of the current graphics level
    Graphics::CameraEntity* Camera() const;

    Ptr<Managers::FocusManager> focusManager;
    Ptr<viewertest::EnvQueryDouble> envQuery;
    double time = 0.0;
};

#endif

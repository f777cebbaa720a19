/*
 * Checks nGfxServer2's server-side state on the fixture's gfx server. Setting Model, View,
 * Projection or Light derives the inverse and combined matrices, and push and pop restore all of
 * them. A camera sets the projection and shadow transforms, and the mouse ray follows the view.
 * Frame and scene brackets are guarded by assertions. The light list and render target slots keep
 * their entries and references, feature set names convert both ways, and text is broken into lines
 * by the current font's widths. Helpers in the anonymous namespace build the test matrices and
 * lights.
 */
#include "gfxtest.h"
#include "gfx2/ninstancestream.h"
#include "gfx2/ntexture2.h"

#include <cmath>

namespace
{
typedef nGfxServer2 G;

/// a rigid transform with every element non-trivial
matrix44 Placed(float angle, const vector3& pos)
{
    // It rotates about Y, then about X by half the angle, then translates. Almost every element is
    // then neither 0 nor 1, so a wrong multiplication order in the derived transforms changes the
    // result.
    matrix44 m;
    m.RotateY(angle);
    m.RotateX(angle * 0.5f);
    m.Translate(pos);
    return m;
}

matrix44 Inverse(const matrix44& m)
{
    matrix44 inv = m;
    // InvertAffine is used, which fits the rotation-plus-translation matrices that Placed builds.
    inv.InvertAffine();
    return inv;
}

nLight LightOf(nLight::Type type, float range)
{
    // Only the type and range are set; the range later tags each light by its position in the
    // list.
    nLight l;
    l.SetType(type);
    l.SetRange(range);
    return l;
}
}

TEST_F(GfxTest, SettingATransformDerivesTheDependentOnes)
{
    const matrix44 model = Placed(0.3f, vector3(1.0f, 2.0f, 3.0f));
    const matrix44 view = Placed(-0.7f, vector3(-4.0f, 0.5f, 2.0f));
    const matrix44 light = Placed(1.1f, vector3(0.0f, 9.0f, 0.0f));
    nCamera2 cam;
    const matrix44 proj = cam.GetProjection();
    gfx->SetTransform(G::Model, model);
    gfx->SetTransform(G::View, view);
    gfx->SetTransform(G::Projection, proj);
    gfx->SetTransform(G::Light, light);

    // Each expected value is built from the four matrices set above. ModelView is model * view, so
    // its inverse is taken in reverse order as Inverse(view) * Inverse(model).
    const struct
    {
        G::TransformType type;
        matrix44 expected;
    } cases[] = {
        {G::InvModel, Inverse(model)},
        {G::InvView, Inverse(view)},
        {G::ModelView, model * view},
        {G::InvModelView, Inverse(view) * Inverse(model)},
        {G::ModelViewProjection, model * view * proj},
        {G::ViewProjection, view * proj},
        {G::ModelLight, model * light},
        {G::InvModelLight, light * Inverse(model)},
    };
    for (const auto& c : cases)
    {
        // A tolerance of 1e-4 absorbs float error from the server's own products and inversions.
        EXPECT_TRUE(gfx->GetTransform(c.type).IsEqual(c.expected, 1e-4f)) << "type " << c.type;
    }

    // stored-only types touch nothing else
    const matrix44 before = gfx->GetTransform(G::ModelViewProjection);
    // Texture2 and Shadow are only stored, so setting them must leave ModelViewProjection as it
    // was.
    gfx->SetTransform(G::Texture2, model);
    gfx->SetTransform(G::Shadow, view);
    EXPECT_EQ(model, gfx->GetTransform(G::Texture2));
    EXPECT_EQ(before, gfx->GetTransform(G::ModelViewProjection));

    // a singular model matrix is its own "inverse"
    matrix44 flat;
    // Scaling y by 0 gives a matrix with no inverse. The test expects InvModel to then hold the
    // matrix itself.
    flat.Scale(vector3(1.0f, 0.0f, 1.0f));
    gfx->SetTransform(G::Model, flat);
    EXPECT_EQ(flat, gfx->GetTransform(G::InvModel));

    // Derived types are computed by the server and cannot be set directly.
    EXPECT_OSTREL_FATAL(gfx->SetTransform(G::ModelView, model),
                        "nGfxServer2::SetTransform\\(\\) Trying to set read-only transform type!");
}

TEST_F(GfxTest, PushAndPopRestoreEveryDerivedTransform)
{
    gfx->SetTransform(G::Model, Placed(0.2f, vector3(1.0f, 0.0f, 0.0f)));
    gfx->SetTransform(G::View, Placed(0.4f, vector3(0.0f, 1.0f, 5.0f)));
    gfx->SetTransform(G::Light, Placed(0.6f, vector3(0.0f, 3.0f, 0.0f)));
    // Every transform type is snapshotted so it can be compared after all the pushes are popped.
    matrix44 saved[G::NumTransformTypes];
    for (int t = 0; t < G::NumTransformTypes; t++)
    {
        saved[t] = gfx->GetTransform(G::TransformType(t));
    }

    for (int i = 0; i < G::MaxTransformStackDepth; i++)
    {
        // Each push replaces the current matrix and re-derives the dependent ones, just as
        // SetTransform does.
        gfx->PushTransform(G::Model, Placed(float(i), vector3(float(i), 1.0f, 2.0f)));
        gfx->PushTransform(G::View, Placed(-float(i), vector3(2.0f, float(i), 1.0f)));
    }
    // The top is the last push, made with i = MaxTransformStackDepth - 1. The expected 3.0
    // therefore means the stack holds 4 entries.
    EXPECT_TRUE(gfx->GetTransform(G::Model).IsEqual(Placed(3.0f, vector3(3.0f, 1.0f, 2.0f)), 1e-6f));
    for (int i = G::MaxTransformStackDepth - 1; i >= 0; i--)
    {
        gfx->PopTransform(G::View);
        // PopTransform returns the matrix that is current after the pop, which is the one pushed
        // one step earlier. For i = 0 that is the original, which the snapshot loop checks.
        const matrix44& m = gfx->PopTransform(G::Model);
        if (i > 0)
        {
            EXPECT_TRUE(m.IsEqual(Placed(float(i - 1), vector3(float(i - 1), 1.0f, 2.0f)), 1e-6f));
        }
    }
    for (int t = 0; t < G::NumTransformTypes; t++)
    {
        // Popping Model and View must also bring back every derived type, not just the two stacks.
        EXPECT_TRUE(gfx->GetTransform(G::TransformType(t)).IsEqual(saved[t], 1e-5f)) << "type " << t;
    }

    // The loop pushes MaxTransformStackDepth + 1 times, and the last push overflows the Light
    // stack.
    EXPECT_OSTREL_FATAL(
        {
            for (int i = 0; i <= G::MaxTransformStackDepth; i++)
            {
                gfx->PushTransform(G::Light, matrix44());
            }
        },
        "expression: this->transformTopOfStack\\[type\\] < MaxTransformStackDepth");
}

TEST_F(GfxTest, CameraSetsProjectionAndShadowTransforms)
{
    nCamera2 cam(45.0f, 1.5f, 1.0f, 500.0f);
    // SetCamera reads the camera's projection, which leaves the local camera no longer
    // projection-dirty.
    gfx->SetCamera(cam);
    EXPECT_FALSE(cam.IsProjDirty());
    EXPECT_EQ(cam.GetProjection(), gfx->GetTransform(G::Projection));
    EXPECT_EQ(cam.GetShadowProjection(), gfx->GetTransform(G::Shadow));
    // 1.5 is the aspect ratio passed to the constructor above.
    EXPECT_FLOAT_EQ(1.5f, gfx->GetCamera().GetAspectRatio());
}

TEST_F(GfxTest, MouseRayThroughTheScreen)
{
    // the eye at (1, 2, 3), turned 90 degrees to the left: it looks down -x
    matrix44 eye;
    // A quarter turn about Y turns the eye's forward axis to -x. View is the inverse of this
    // placement.
    eye.RotateY(1.5707964f);
    eye.Translate(vector3(1.0f, 2.0f, 3.0f));
    gfx->SetTransform(G::View, Inverse(eye));
    nCamera2 cam;
    gfx->SetCamera(cam);

    const line3 centre = gfx->ComputeWorldMouseRay(vector2(0.5f, 0.5f), 100.0f);
    // The ray starts 0.11 along the view direction from the eye, at (0.89, 2, 3). Its direction
    // has the requested length of 100.
    EXPECT_TRUE(centre.start.IsEqual(vector3(1.0f - 0.11f, 2.0f, 3.0f), 1e-5f));
    EXPECT_TRUE(centre.direction.IsEqual(vector3(-100.0f, 0.0f, 0.0f), 1e-3f));

    // the right edge of the screen lies half the horizontal angle of view
    // to the right of the viewing direction; the top edge above it
    const float halfWidth = std::tan(1.0471976f / 2.0f) * 1.3333334f;
    const line3 right = gfx->ComputeWorldMouseRay(vector2(1.0f, 0.5f), 1.0f);
    // Looking down -x with y up, screen right points along -z, so the ratio is the z part over the
    // x part.
    EXPECT_NEAR(halfWidth, -right.direction.z / -right.direction.x, 1e-4f);
    EXPECT_NEAR(1.0f, right.Length(), 1e-5f);
    const line3 top = gfx->ComputeWorldMouseRay(vector2(0.5f, 0.0f), 1.0f);
    // Screen y = 0 is the top edge, so the ray there tilts upward.
    EXPECT_GT(top.direction.y, 0.0f);
}

TEST_F(GfxTest, FrameAndSceneBrackets)
{
    nLight light;
    gfx->AddLight(light);
    // no frame while the display is closed
    EXPECT_OSTREL_FATAL(gfx->BeginFrame(), "expression: this->d3d9Device");
    EXPECT_EQ(1, gfx->GetLights().Size());

    // opening applies the gamma values to the window's ramp, closing
    // restores the linear one
    gfx->SetBrightness(1.0f);
    EXPECT_TRUE(gfx->OpenDisplay());
    // With brightness 1.0, entry 0 of the red ramp becomes 16384 instead of the linear ramp's 0.
    EXPECT_EQ(16384, this->RedRampAt(0));
    EXPECT_TRUE(gfx->BeginFrame());
    EXPECT_TRUE(gfx->BeginScene());
    // BeginScene clears the light list, so the light added before the frame is gone.
    EXPECT_EQ(0, gfx->GetLights().Size()) << "lights are added per scene";
    // Render targets may not change inside a scene, and EndFrame requires EndScene first.
    EXPECT_OSTREL_FATAL(gfx->SetRenderTarget(0, nullptr), "expression: !this->inBeginScene");
    EXPECT_OSTREL_FATAL(gfx->EndFrame(), "expression: !this->inBeginScene");
    gfx->EndScene();
    gfx->PresentScene();
    gfx->EndFrame();

    // After EndFrame neither bracket is open, so EndScene asserts.
    EXPECT_OSTREL_FATAL(gfx->EndScene(), "expression: this->inBegin(Frame|Scene)");
    EXPECT_OSTREL_FATAL(gfx->LeaveDialogBoxMode(), "expression: this->inDialogBoxMode");
    EXPECT_OSTREL_FATAL(
        {
            gfx->BeginLines();
            gfx->BeginLines();
        },
        "expression: !this->inBeginLines");
    // DrawShape is only allowed inside a BeginShapes bracket.
    EXPECT_OSTREL_FATAL(gfx->DrawShape(G::Box, matrix44(), vector4()), "expression: this->inBeginShapes");

    gfx->CloseDisplay();
    // Closing the display restores the linear ramp, which has 256 at entry 1.
    EXPECT_EQ(256, this->RedRampAt(1));
    // The display is already closed, so a second CloseDisplay asserts.
    EXPECT_OSTREL_FATAL(gfx->CloseDisplay(), "expression: this->displayOpen");
}

TEST_F(GfxTest, RemovingPointLightsLooksAtEveryLight)
{
    const nLight::Type types[] = {nLight::Point, nLight::Point, nLight::Directional, nLight::Point, nLight::Spot,
                                  nLight::Point};
    int count = 0;
    for (int i = 0; i < 6; i++)
    {
        // AddLight returns the new light count. Ranges 1 to 6 record each light's original
        // position.
        count = gfx->AddLight(LightOf(types[i], float(i + 1)));
    }
    EXPECT_EQ(6, count);
    // Lights 0 and 1 are adjacent Point lights and both must go, which shows each light is checked
    // after a removal. Only the Directional light (range 3) and the Spot light (range 5) remain,
    // in their original order.
    gfx->RemovePointLights();
    ASSERT_EQ(2, gfx->GetLights().Size());
    EXPECT_FLOAT_EQ(3.0f, gfx->GetLights()[0].GetRange());
    EXPECT_FLOAT_EQ(5.0f, gfx->GetLights()[1].GetRange());
    // Two lights remain, so index 2 is out of range.
    EXPECT_OSTREL_FATAL(gfx->RemoveLight(2), "expression: index < this->lights.Size\\(\\)");
}

TEST_F(GfxTest, RenderTargetSlotsHoldTheirTextures)
{
    ASSERT_TRUE(gfx->OpenDisplay());
    // the device server's own textures, not loaded
    nTexture2* a = gfx->NewTexture("a");
    nTexture2* b = gfx->NewTexture("b");
    gfx->SetRenderTarget(1, a);
    // The slot holds its own reference on top of the creator's, giving 2.
    EXPECT_EQ(2, a->GetRefCount());
    gfx->SetRenderTarget(1, a);
    // Setting the same texture again into the same slot does not add a second reference.
    EXPECT_EQ(2, a->GetRefCount()) << "setting the same texture again keeps one reference";
    gfx->SetRenderTarget(1, b);
    // Replacing a's texture in slot 1 releases the slot's reference to a.
    EXPECT_EQ(1, a->GetRefCount());
    EXPECT_EQ(b, gfx->GetRenderTarget(1));
    EXPECT_EQ(nullptr, gfx->GetRenderTarget(0));
    a->Release();

    // the instance stream factory goes through the resource server
    nInstanceStream* stream = gfx->NewInstanceStream("inst");
    // The stream lands under the resource server's "other" branch with the given name.
    EXPECT_EQ(ks->Lookup("/sys/share/rsrc/other/inst"), stream);
    stream->Release();

    // the server gives its reference back when it goes
    gfx->Release();
    // Releasing the server drops its slot 1 reference, leaving only the test's reference to b.
    EXPECT_EQ(1, b->GetRefCount());
    b->Release();
}

TEST_F(GfxTest, FeatureSetNames)
{
    const struct
    {
        const char* name;
        G::FeatureSet set;
    } cases[] = {
        {"dx7", G::DX7},   {"dx8", G::DX8},       {"dx8sb", G::DX8SB},           {"dx9", G::DX9},
        {"dx9flt", G::DX9FLT}, {"DX9", G::InvalidFeatureSet}, {"", G::InvalidFeatureSet},
    };
    for (const auto& c : cases)
    {
        // Name matching is case-sensitive: "DX9" and the empty string are both invalid.
        EXPECT_EQ(c.set, G::StringToFeatureSet(c.name)) << c.name;
        if (c.set != G::InvalidFeatureSet)
        {
            EXPECT_STREQ(c.name, G::FeatureSetToString(c.set));
        }
    }
    // FeatureSet(5) has no name of its own and converts to "invalid".
    EXPECT_STREQ("invalid", G::FeatureSetToString(G::FeatureSet(5)));

    testing::internal::CaptureStdout();
    // An override is stored even when it has no name; it is only announced on stdout.
    gfx->SetFeatureSetOverride(G::FeatureSet(5));
    EXPECT_NE(std::string::npos,
              testing::internal::GetCapturedStdout().find("nGfxServer2: set feature set override to 'invalid'"));
    EXPECT_EQ(G::FeatureSet(5), gfx->GetFeatureSetOverride());
}

TEST_F(GfxTest, BreakingTextIntoLines)
{
    ASSERT_TRUE(gfx->OpenDisplay());
    // The default font description is used; the comment below relies on its width of 0.1 per
    // character.
    nFont2* font = gfx->NewFont("font", nFontDesc());
    ASSERT_TRUE(font->Load());
    gfx->SetFont(font);
    // 0.1 per character: a width of 0.55 holds five characters
    const rectangle rect(0.0f, 0.0f, 0.55f, 1.0f);
    const struct
    {
        const char* in;
        const char* out;
        bool warns;
    } cases[] = {
        {"aa bb cc", "aa bb\ncc", false},
        {"tiny", "tiny", false},
        // every word that fits alone gets a line of its own
        {"aaaa bbbb cccc dddd", "aaaa\nbbbb\ncccc\ndddd", false},
        {"toolongword", "toolongword", true},
        {"toolongword ab cd", "toolongword\nab cd", true},
    };
    for (const auto& c : cases)
    {
        nString out;
        testing::internal::CaptureStdout();
        gfx->BreakLines(c.in, rect, out);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_STREQ(c.out, out.Get()) << c.in;
        // A word wider than the rectangle is left on its own line and triggers the warning.
        const size_t first = log.find("found a part in the text that don't fit into one line");
        EXPECT_EQ(c.warns, first != std::string::npos) << c.in;
        if (c.warns)
        {
            // Searching past the first warning for the function name checks that it was printed
            // only once.
            EXPECT_EQ(std::string::npos, log.find("nGfxServer2::BreakLines", first + 1)) << "one warning: " << c.in;
        }
    }
    font->Unload();
    // BreakLines measures text in the current font, so it asserts once that font is unloaded.
    EXPECT_OSTREL_FATAL(
        {
            nString out;
            gfx->BreakLines("x", rect, out);
        },
        "lines are measured in the current font");
    font->Release();
}

//------------------------------------------------------------------------------
//  Camera nodes: their matrices, their persisted form, and the camera
//  sections of the one reflecting surface the scene server picks a frame.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "gfx2/ncamera2.h"
#include "mathlib/nmath.h"
#include "mathlib/polar.h"
#include "scene/ncameranode.h"
#include "scene/nclippingcameranode.h"
#include "scene/noverlookcameranode.h"
#include "scene/nreflectioncameranode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "support/cmdcall.h"

#include <memory>

using cmdcall::Call;

namespace
{
::testing::AssertionResult Near(const vector3& expected, const vector3& actual, float tol = 1e-4f)
{
    // Compares all three components within the tolerance and, on failure, prints both vectors.
    if (expected.IsEqual(actual, tol))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << "), got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

/// the view of a viewer at the position, turned by pitch about x
matrix44 ViewFrom(const vector3& eye, float pitch)
{
    matrix44 viewer;
    // The viewer is first rotated and then moved to the eye; inverting that world matrix gives the
    // view.
    viewer.RotateX(pitch);
    viewer.Translate(eye);
    viewer.InvertAffine();
    return viewer;
}

/// z / w of the point through view and projection (0 on the near plane)
float ClipDepth(const matrix44& view, const matrix44& projection, const vector3& p)
{
    // Row-vector order: the point goes through the view and then the projection; the tests read a
    // positive depth as kept and a negative one as cut.
    const vector4 v = (view * projection).TransformVector4(vector4(p.x, p.y, p.z, 1.0f));
    return v.z / v.w;
}

matrix44 Projection()
{
    // A 60-degree field of view, aspect 4:3, near plane 0.1 and far plane 1000.
    nCamera2 camera(60.0f, 4.0f / 3.0f, 0.1f, 1000.0f);
    return camera.GetProjection();
}

template <class T>
T* NewCamera(nKernelServer* ks, const char* className, const char* path)
{
    return static_cast<T*>(ks->New(className, path));
}
}

TEST_F(SceneTest, CameraClassesAndTheirPersistedSection)
{
    struct Case
    {
        const char* className;
        const char* parent;
    };
    // Each camera class with the class it derives from; all of them must report that they have a
    // camera.
    const Case cases[] = {
        {"nabstractcameranode", "ntransformnode"}, {"ncameranode", "nabstractcameranode"},
        {"noverlookcameranode", "nabstractcameranode"}, {"nclippingcameranode", "nabstractcameranode"},
        {"nreflectioncameranode", "nclippingcameranode"},
    };
    for (const Case& c : cases)
    {
        nClass* cl = ks->FindClass(c.className);
        ASSERT_NE(nullptr, cl) << c.className;
        EXPECT_STREQ(c.parent, cl->GetSuperClass()->GetName()) << c.className;
        nSceneNode* node = static_cast<nSceneNode*>(ks->New(c.className, (std::string("/usr/") + c.className).c_str()));
        EXPECT_TRUE(node->HasCamera()) << c.className;
    }

    nAbstractCameraNode* abstract = static_cast<nAbstractCameraNode*>(ks->Lookup("/usr/nabstractcameranode"));
    // The abstract base computes no view and reports failure.
    EXPECT_FALSE(abstract->RenderCamera(matrix44(), matrix44(), Projection())) << "no view of its own";

    nCameraNode* camera = static_cast<nCameraNode*>(ks->Lookup("/usr/ncameranode"));
    // The section command is written even when empty, as an empty string.
    EXPECT_NE(std::string::npos, SaveText(camera, "empty.tcl").find("setrenderpathsection \"\""))
        << "written also without a section";
    Call(camera, "setrenderpathsection", {"mirror"});
    EXPECT_EQ("mirror", Call(camera, "getrenderpathsection"));
    Call(camera, "setposition", {"1", "2", "3"});
    const std::string text = SaveText(camera, "camera.tcl");
    // The section comes after the position in the saved script.
    EXPECT_LT(text.find("setposition"), text.find("setrenderpathsection \"mirror\""))
        << "after the transform's commands:\n"
        << text;

    camera->Release();
    ks->SetCwd(ks->Lookup("/usr"));
    nCameraNode* loaded = static_cast<nCameraNode*>(Load(dir + "camera.tcl"));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ("mirror", loaded->GetRenderPathSection());
}

TEST_F(SceneTest, APlainCameraLooksAlongItsZAxisFromItsPosition)
{
    nCameraNode* camera = NewCamera<nCameraNode>(ks, "ncameranode", "/usr/cam");
    const matrix44 projection = Projection();
    struct Case
    {
        const char* what;
        float turnX;
    };
    const Case cases[] = {{"level", 0.0f}, {"pitched", -0.5f}, {"upright", -N_HALF_PI}};
    for (const Case& c : cases)
    {
        matrix44 model;
        // The camera's transform, rotated about x and then placed at (1, 2, 3).
        model.RotateX(c.turnX);
        model.Translate(vector3(1.0f, 2.0f, 3.0f));
        ASSERT_TRUE(camera->RenderCamera(model, matrix44(), projection)) << c.what;
        EXPECT_EQ(projection, camera->GetProjectionMatrix()) << c.what;

        // translation(P) x Rx(theta - pi/2) x Ry(rho) of the z axis' angles
        vector3 z = model.ZAxis();
        z.Norm();
        const polar2 angles(z);
        matrix44 expected;
        expected.Translate(vector3(1.0f, 2.0f, 3.0f));
        expected.RotateX(angles.theta - N_HALF_PI);
        expected.RotateY(angles.rho);
        // Only the first three columns of each row are compared, and the view is held to the
        // rebuilt matrix itself, not to its inverse.
        for (int r = 0; r < 4; r++)
        {
            EXPECT_TRUE(Near(vector3(expected.m[r][0], expected.m[r][1], expected.m[r][2]),
                             vector3(camera->GetViewMatrix().m[r][0], camera->GetViewMatrix().m[r][1],
                                     camera->GetViewMatrix().m[r][2])))
                << c.what << " row " << r;
        }
    }
}

TEST_F(SceneTest, AnOverlookCameraIgnoresItsOrientation)
{
    nOverlookCameraNode* camera = NewCamera<nOverlookCameraNode>(ks, "noverlookcameranode", "/usr/cam");
    matrix44 straight;
    straight.Translate(vector3(4.0f, 50.0f, -6.0f));
    matrix44 turned;
    turned.RotateZ(0.7f);
    turned.RotateY(1.1f);
    turned.Translate(vector3(4.0f, 50.0f, -6.0f));

    ASSERT_TRUE(camera->RenderCamera(straight, matrix44(), Projection()));
    const matrix44 first = camera->GetViewMatrix();
    ASSERT_TRUE(camera->RenderCamera(turned, matrix44(), Projection()));
    // Rotating the transform leaves the view exactly as it was; only the position counts.
    EXPECT_EQ(first, camera->GetViewMatrix());
    // the position is the eye, and the view looks straight down
    EXPECT_TRUE(Near(vector3(0.0f, 0.0f, 0.0f), first.TransformPoint(vector3(4.0f, 50.0f, -6.0f))));
    // A point 10 units below the eye lands 10 units ahead along the view's -z.
    EXPECT_TRUE(Near(vector3(0.0f, 0.0f, -10.0f), first.TransformPoint(vector3(4.0f, 40.0f, -6.0f))));
}

TEST_F(SceneTest, AClippingCameraPutsTheNearPlaneJustBeforeTheSurface)
{
    nClippingCameraNode* camera = NewCamera<nClippingCameraNode>(ks, "nclippingcameranode", "/usr/cam");
    const matrix44 projection = Projection();
    // a surface at y = 1, seen from above and in front, looking down a little
    matrix44 surface;
    // The surface's transform has no rotation, so its plane is y = 1 facing up.
    surface.Translate(vector3(0.0f, 1.0f, 0.0f));
    const matrix44 view = ViewFrom(vector3(0.0f, 6.0f, 10.0f), -0.3f);
    ASSERT_TRUE(camera->RenderCamera(surface, view, projection));
    EXPECT_EQ(view, camera->GetViewMatrix()) << "the view is kept";

    const matrix44& clip = camera->GetProjectionMatrix();
    // the plane moved 0.2 towards the eye is the near plane
    EXPECT_NEAR(0.0f, ClipDepth(view, clip, vector3(0.0f, 1.2f, -3.0f)), 1e-4f);
    EXPECT_NEAR(0.0f, ClipDepth(view, clip, vector3(2.0f, 1.2f, 0.0f)), 1e-4f);
    EXPECT_GT(ClipDepth(view, clip, vector3(0.0f, 0.0f, -3.0f)), 0.0f) << "what lies beyond is drawn";
    EXPECT_LT(ClipDepth(view, clip, vector3(0.0f, 3.0f, -3.0f)), 0.0f) << "what lies before is cut";
    // The clip plane is put in the third column, and the other entries keep the original
    // projection's values.
    EXPECT_EQ(projection.m[0][0], clip.m[0][0]) << "only the third column changes";
    EXPECT_EQ(projection.m[3][3], clip.m[3][3]);

    // the same surface upside down: the normal is turned towards the far side
    matrix44 flipped;
    flipped.RotateX(N_PI);
    flipped.Translate(vector3(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(camera->RenderCamera(flipped, view, projection));
    // Exact equality: turning the surface over gives the very same projection.
    EXPECT_TRUE(clip == camera->GetProjectionMatrix());
}

TEST_F(SceneTest, AClippingCameraKeepsAndAReflectionCameraTurnsANormalThroughTheEye)
{
    nClippingCameraNode* clipping = NewCamera<nClippingCameraNode>(ks, "nclippingcameranode", "/usr/clip");
    nReflectionCameraNode* reflection =
        NewCamera<nReflectionCameraNode>(ks, "nreflectioncameranode", "/usr/reflect");
    const matrix44 projection = Projection();
    // the eye lies exactly on the surface's plane
    matrix44 surface;
    surface.Translate(vector3(0.0f, 2.0f, 0.0f));
    // The eye at y = 2 lies on the plane of a surface at y = 2.
    const matrix44 view = ViewFrom(vector3(3.0f, 2.0f, 10.0f), 0.0f);

    ASSERT_TRUE(clipping->RenderCamera(surface, view, projection));
    // With the eye on the plane the clipping camera keeps the up normal and takes the point 0.2
    // below, at 1.8.
    EXPECT_TRUE(clipping->GetProjectionMatrix() ==
                nClippingCameraNode::ComputeClipProjection(view, projection, vector3(0.0f, 1.0f, 0.0f),
                                                           vector3(0.0f, 1.8f, 0.0f)));
    ASSERT_TRUE(reflection->RenderCamera(surface, view, projection));
    // The reflection camera uses its own mirrored view, turns the normal down, and puts the plane
    // through the surface at y = 2 with no offset.
    EXPECT_TRUE(reflection->GetProjectionMatrix() ==
                nClippingCameraNode::ComputeClipProjection(reflection->GetViewMatrix(), projection,
                                                           vector3(0.0f, -1.0f, 0.0f), vector3(0.0f, 2.0f, 0.0f)));
}

TEST_F(SceneTest, AReflectionCameraMirrorsTheEyeAtTheSurfacesHeight)
{
    nReflectionCameraNode* camera = NewCamera<nReflectionCameraNode>(ks, "nreflectioncameranode", "/usr/cam");
    const matrix44 projection = Projection();
    matrix44 surface;
    surface.Translate(vector3(0.0f, 1.0f, 0.0f));
    // a level view from y = 5: the mirrored eye is at y = -3
    const matrix44 view = ViewFrom(vector3(0.0f, 5.0f, 0.0f), 0.0f);
    ASSERT_TRUE(camera->RenderCamera(surface, view, projection));
    const matrix44& mirrored = camera->GetViewMatrix();
    // The eye at y = 5 mirrored at y = 1 goes to 2 * 1 - 5 = -3, and the mirrored view still looks
    // along -z.
    EXPECT_TRUE(Near(vector3(0.0f, 0.0f, 0.0f), mirrored.TransformPoint(vector3(0.0f, -3.0f, 0.0f))));
    EXPECT_TRUE(Near(vector3(0.0f, 0.0f, -7.0f), mirrored.TransformPoint(vector3(0.0f, -3.0f, -7.0f))));
    // the clip plane goes through the surface itself; above it is drawn
    EXPECT_NEAR(0.0f, ClipDepth(mirrored, camera->GetProjectionMatrix(), vector3(0.0f, 1.0f, -4.0f)), 1e-4f);
    EXPECT_GT(ClipDepth(mirrored, camera->GetProjectionMatrix(), vector3(0.0f, 2.0f, -4.0f)), 0.0f);
    EXPECT_LT(ClipDepth(mirrored, camera->GetProjectionMatrix(), vector3(0.0f, 0.0f, -4.0f)), 0.0f);
}

TEST_F(SceneTest, ClipProjectionsKeepTheirNearPlaneForEveryView)
{
    const matrix44 projection = Projection();
    struct Case
    {
        const char* what;
        float pitch;
        vector3 normal;
    };
    // straight down the view's up vector has no y: the slope is raised to 0.1
    const Case cases[] = {
        {"level", 0.0f, vector3(0.0f, 1.0f, 0.0f)},
        {"looking down", -0.6f, vector3(0.0f, 1.0f, 0.0f)},
        {"straight down", -N_HALF_PI, vector3(0.0f, 1.0f, 0.0f)},
        {"a wall facing the viewer", -0.2f, vector3(0.0f, 0.0f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        // All views start from (0, 8, 8) and differ only in pitch, so the plane through the origin
        // is seen at several slopes.
        const matrix44 view = ViewFrom(vector3(0.0f, 8.0f, 8.0f), c.pitch);
        const vector3 point(0.0f, 0.0f, 0.0f);
        const matrix44 clip = nClippingCameraNode::ComputeClipProjection(view, projection, c.normal, point);
        for (int i = 0; i < 4; i++)
        {
            // points on the plane in view of the camera
            const vector3 side = (c.normal.y > 0.5f) ? vector3(float(i) - 1.5f, 0.0f, -float(i))
                                                     : vector3(float(i) - 1.5f, float(i), 0.0f);
            // A looser tolerance than elsewhere, since a point far off the near plane gives a
            // larger depth error.
            EXPECT_NEAR(0.0f, ClipDepth(view, clip, point + side), 1e-3f) << c.what << " " << i;
        }
        for (int col = 0; col < 4; col++)
        {
            if (2 != col)
            {
                for (int row = 0; row < 4; row++)
                {
                    // Every entry outside the third column must equal the original projection.
                    EXPECT_EQ(projection.m[row][col], clip.m[row][col]) << c.what;
                }
            }
        }
    }
}

TEST_F(SceneTest, TheNearestReflectingSurfaceRendersItsCameraSections)
{
    // The main pass and two camera sections, each with its own clear colour, so the order of the
    // Clear lines shows which pass ran.
    Reopen(RenderPathXml(R"(<Pass name="scene" clearColor="0 0 1 1"/>)",
                         R"(<Section name="reflect"><Pass name="r" clearColor="1 0 0 1"/></Section>
                            <Section name="refract"><Pass name="f" clearColor="0 1 0 1"/></Section>)"));
    // water surfaces: a shape with a reflection and a clipping camera
    auto surface = [this](const std::string& name, const char* refractSection) {
        nTestShapeNode* shape = NewShape(("/usr/" + name).c_str(), "solid");
        Call(ks->New("nreflectioncameranode", ("/usr/" + name + "/reflect").c_str()), "setrenderpathsection",
             {"reflect"});
        Call(ks->New("nclippingcameranode", ("/usr/" + name + "/refract").c_str()), "setrenderpathsection",
             {refractSection});
        return shape;
    };
    nTestShapeNode* lake = surface("lake", "refract");
    nTestShapeNode* pond = surface("pond", "missing");
    nTestShapeNode* sea = surface("sea", "refract");
    nTestShapeNode* rock = NewShape("/usr/rock", "solid");
    // The rock's first child is a plain transform node, before its two cameras.
    ks->New("ntransformnode", "/usr/rock/mast");
    ks->New("nreflectioncameranode", "/usr/rock/reflect");
    ks->New("nclippingcameranode", "/usr/rock/refract");

    std::vector<std::unique_ptr<nRenderContext>> owned;
    // Each context is heap-owned, so the raw pointers handed out stay valid as the vector grows;
    // it sits at z along the view axis.
    auto at = [&owned](nSceneNode* node, float z) {
        owned.emplace_back(new nRenderContext);
        owned.back()->SetRootNode(node);
        matrix44 m;
        m.Translate(vector3(0.0f, 0.0f, z));
        owned.back()->SetTransform(m);
        return owned.back().get();
    };
    nRenderContext* lakeCtx = at(lake, -20.0f);
    nRenderContext* seaCtx = at(sea, -10.0f);
    // The sea is rendered a second time, much farther off, to see how a farther copy of a surface
    // is marked.
    nRenderContext* farCtx = at(sea, -80.0f);
    nRenderContext* rockCtx = at(rock, -1.0f);
    // The render complexity the scene server set on the context, or -1 if it set none.
    auto complexity = [](nRenderContext* ctx) {
        const nShaderParams& p = ctx->GetShaderOverrides();
        return p.IsParameterValid(nShaderState::RenderComplexity) ? p.GetArg(nShaderState::RenderComplexity).GetInt()
                                                                  : -1;
    };

    // The lake at -20 is met first; the sea at -10 replaces it, and the copy at -80 is farther
    // than both.
    Frame({lakeCtx, seaCtx, farCtx, rockCtx});
    EXPECT_EQ(seaCtx, sceneServer->GetCameraRenderContext()) << "the nearer replaces the one met first";
    EXPECT_EQ(1, complexity(lakeCtx)) << "a replaced surface keeps its 1";
    EXPECT_EQ(1, complexity(seaCtx));
    // The farther copy of the sea gets 0, not 1.
    EXPECT_EQ(0, complexity(farCtx));
    EXPECT_EQ(-1, complexity(rockCtx)) << "another child first: no reflecting surface";
    // One camera per section of the chosen surface.
    ASSERT_EQ(2, sceneServer->GetCameras().Size());
    EXPECT_EQ((std::vector<std::string>{"Clear 1 1 0 0 1 1 0", "Clear 1 0 1 0 1 1 0", "Clear 1 0 0 1 1 1 0"}),
              RenderLines({"Clear "}))
        << "the camera sections before the main view";

    // a camera whose section the render path lacks renders nothing
    ClearRenderLog();
    // The pond at -2 is nearer than the lake at -20, so it is chosen, but its clipping camera
    // names a section the path lacks.
    nRenderContext* pondCtx = at(pond, -2.0f);
    Frame({lakeCtx, pondCtx});
    EXPECT_EQ(pondCtx, sceneServer->GetCameraRenderContext());
    EXPECT_EQ((std::vector<std::string>{"Clear 1 1 0 0 1 1 0", "Clear 1 0 0 1 1 1 0"}), RenderLines({"Clear "}));

    // two cameras of one section: the first counts
    Call(ks->Lookup("/usr/pond/refract"), "setrenderpathsection", {"reflect"});
    // Both pond cameras now name reflect, and only one of them is kept.
    Frame({pondCtx});
    EXPECT_EQ(1, sceneServer->GetCameras().Size());

    // cameras switched off
    sceneServer->SetRenderCameras(false);
    ClearRenderLog();
    Frame({lakeCtx});
    // With cameras off only the main pass clears.
    EXPECT_EQ((std::vector<std::string>{"Clear 1 0 0 1 1 1 0"}), RenderLines({"Clear "}));
}

TEST_F(SceneTest, ACameraSectionRendersWithTheCamerasViewAndRestoresTheMainView)
{
    // The reflect section has a phase drawing the alpha shader, so the boat is drawn inside it;
    // the main pass has no phase.
    Reopen(RenderPathXml(R"(<Pass name="scene" clearColor="0 0 1 1"/>)",
                         R"(<Section name="reflect"><Pass name="r" clearColor="1 0 0 1">
                              <Phase name="p" shader="phase" sort="None" lightMode="Off">
                                <Sequence shader="alpha"/>
                              </Phase></Pass></Section>)"));
    nTestShapeNode* water = NewShape("/usr/water", "solid");
    Call(ks->New("nreflectioncameranode", "/usr/water/reflect"), "setrenderpathsection", {"reflect"});
    // Names a section the render path lacks, so only the reflection camera renders.
    Call(ks->New("nclippingcameranode", "/usr/water/refract"), "setrenderpathsection", {"none"});
    nTestShapeNode* boat = NewShape("/usr/boat", "alpha");
    nRenderContext waterCtx;
    nRenderContext boatCtx;
    waterCtx.SetRootNode(water);
    boatCtx.SetRootNode(boat);
    const matrix44 viewer = ViewerAt(vector3(0.0f, 5.0f, 0.0f));
    Frame({&waterCtx, &boatCtx}, viewer);
    // The boat is drawn once, inside the reflect section, between its clear and the main clear.
    EXPECT_EQ((std::vector<std::string>{"Clear 1 1 0 0 1 1 0", "draw boat lights 0", "Clear 1 0 0 1 1 1 0"}),
              RenderLines({"Clear ", "draw"}));
    nReflectionCameraNode* camera = static_cast<nReflectionCameraNode*>(ks->Lookup("/usr/water/reflect"));
    matrix44 mainView = viewer;
    mainView.InvertAffine();
    // The viewer at y = 5 mirrored at the water's y = 0 sits at y = -5.
    EXPECT_TRUE(Near(vector3(0.0f, 0.0f, 0.0f), camera->GetViewMatrix().TransformPoint(vector3(0.0f, -5.0f, 0.0f))))
        << "mirrored at the water's height";
    // After the section the gfx server's view matrix is again the inverse of the viewer.
    EXPECT_TRUE(gfx->GetTransform(nGfxServer2::View) == mainView) << "popped after the section";
}

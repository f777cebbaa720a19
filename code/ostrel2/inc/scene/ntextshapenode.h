#ifndef N_TEXTSHAPENODE_H
#define N_TEXTSHAPENODE_H
//------------------------------------------------------------------------------
//  nTextShapeNode: a shape node that also prints a text, a label exported
//  from the modelling tool.
//
//  String, colour, alignment and font come from the node's "plGui" tool
//  attributes; the place on the screen comes from the node's local box,
//  projected with a fixed orthographic mapping, so the label keeps its
//  place on the screen whatever the camera does. Fonts are shared by
//  description: equal type face, height, weight and style flags give one
//  font resource.
//
//  A node that lacks one of the attributes, or names no known weight, is
//  reported when it loads and draws its mesh without the text.
//------------------------------------------------------------------------------
#include "gfx2/nfont2.h"
#include "kernel/nref.h"
#include "mathlib/rectangle.h"
#include "scene/nshapenode.h"

class nClass;

class nTextShapeNode : public nShapeNode
{
public:
    nTextShapeNode();

    /// the shape's resources, then the font; true only when both load
    bool LoadResources() override;
    void UnloadResources() override;
    /// the node's font made current, then the shape's geometry
    bool ApplyGeometry(nSceneServer* sceneServer) override;
    /// the text at once in the node's screen rectangle, then the mesh
    bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext) override;

    /// nFont2 render flags; Center | VCenter | NoClip until the font loads
    int GetTextFlags() const { return this->textFlags; }
    /// normalised screen coordinates (0 to 1, y down) of the last drawing
    const rectangle& GetScreenRect() const { return this->screenRect; }
    /// the loaded font, null without one
    nFont2* GetFont() const;

protected:
    ~nTextShapeNode() override;
    /// false (with a message) when an attribute is missing or mistyped
    bool HasFontAttrs() const;
    /// the alignment flags, then the font of the attributes' description
    bool LoadFont();
    void UnloadFont();
    /// the local box through the node's and its transform parents'
    /// matrices and the fixed screen mapping
    void ComputeScreenRect();

    nRef<nFont2> refFont;
    int textFlags;
    rectangle screenRect;
    nClass* transformNodeClass;
};

#endif

#ifndef N_VIEWPORT_H
#define N_VIEWPORT_H
//------------------------------------------------------------------------------
//  nViewport: the part of the render target a scene is drawn into, in
//  pixels, with its depth range.
//------------------------------------------------------------------------------

struct nViewport
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float nearz = 0.0f;
    float farz = 1.0f;
};

#endif

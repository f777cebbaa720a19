#ifndef N_GUIRENDERER_H
#define N_GUIRENDERER_H
//------------------------------------------------------------------------------
//  nGuiRenderer: what a render path pass that draws the GUI calls.
//
//  The GUI server lives in a module above the render path, so a pass finds
//  it by its path, /sys/servers/gui, and draws it through this interface
//  instead of its class.
//------------------------------------------------------------------------------

class nGuiRenderer
{
public:
    /// draws the GUI inside the pass's open effect pass
    virtual void Render() = 0;

protected:
    /// owned as what it is, never through this interface
    virtual ~nGuiRenderer() = default;
};

#endif

#ifndef N_GUITEXBROWSERWINDOW_H
#define N_GUITEXBROWSERWINDOW_H
//------------------------------------------------------------------------------
//  nGuiTexBrowserWindow: steps through the textures of the resource
//  server's texture pool one at a time: Prev and Next, a number typed
//  into the entry (taken on Return), the texture's properties in a text
//  view and the image in a texture view.
//
//  Textures are counted from 1 in the pool's child order; 0 means none
//  chosen. The choice outlives hiding: every show moves on to the texture
//  after the one shown last.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nautoref.h"
#include "kernel/nref.h"

class nGuiButton;
class nGuiTextEntry;
class nGuiTextureView;
class nGuiTextView;
class nTexture2;

class nGuiTexBrowserWindow : public nGuiClientWindow
{
public:
    nGuiTexBrowserWindow();

    void OnKeyUp(int key) override;
    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// the pool's texture count; follows the shown texture's position
    int CountTextures();
    /// shows texture n (from 1), held to the pool's count; 0 keeps the
    /// texture shown
    void SelectTexture(int n);
    int GetTextureIndex() const { return this->textureIndex; }
    nTexture2* GetTexture() const { return this->refTexture.get_unsafe(); }
    /// the children, null while hidden
    nGuiButton* GetPrevButton() const { return this->refPrevButton.get_unsafe(); }
    nGuiButton* GetNextButton() const { return this->refNextButton.get_unsafe(); }
    nGuiTextEntry* GetIndexEntry() const { return this->refIndexEntry.get_unsafe(); }
    nGuiTextView* GetInfoField() const { return this->refInfoField.get_unsafe(); }
    nGuiTextureView* GetTexView() const { return this->refTexView.get_unsafe(); }

protected:
    ~nGuiTexBrowserWindow() override;

    nGuiButton* NewArrow(const char* name, const char* brushBase);
    /// the info field lists the texture's properties
    void UpdateInfoField();

    nRef<nGuiButton> refPrevButton;
    nRef<nGuiButton> refNextButton;
    nRef<nGuiTextView> refInfoField;
    nRef<nGuiTextureView> refTexView;
    nRef<nGuiTextEntry> refIndexEntry;
    nAutoRef<nRoot> refTexPool;
    nRef<nTexture2> refTexture;
    int textureIndex;
};

#endif

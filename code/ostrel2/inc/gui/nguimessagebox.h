#ifndef N_GUIMESSAGEBOX_H
#define N_GUIMESSAGEBOX_H
//------------------------------------------------------------------------------
//  nGuiMessageBox: a centred, movable box with a message, an optional icon
//  and no button (type 0), an Ok button (1) or Ok and Cancel buttons (2).
//  Releasing a button closes the box and posts DialogOk or DialogCancel with
//  the box as the widget, once: buttons released while it fades out count
//  no more. Subclasses react in OnOk() and OnCancel().
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"

class nGuiButton;
class nGuiTextButton;
class nGuiTextLabel;

class nGuiMessageBox : public nGuiClientWindow
{
public:
    enum Type
    {
        NoButton = 0,
        OkButton = 1,
        OkCancelButtons = 2,
    };

    nGuiMessageBox();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;
    /// run when the Ok or the Cancel button closes the box
    virtual void OnOk();
    virtual void OnCancel();

    void SetMessageText(const char* text) { this->messageText = text ? text : ""; }
    const char* GetMessageText() const { return this->messageText.Get(); }
    void SetOkText(const char* text) { this->okText = text ? text : ""; }
    const char* GetOkText() const { return this->okText.Get(); }
    void SetCancelText(const char* text) { this->cancelText = text ? text : ""; }
    const char* GetCancelText() const { return this->cancelText.Get(); }
    /// a skin brush; empty: no icon
    void SetIconBrush(const char* name) { this->iconBrush = name ? name : ""; }
    const char* GetIconBrush() const { return this->iconBrush.Get(); }
    /// 0, 1 or 2 (Type); another number shows no button
    void SetType(int t) { this->type = t; }
    int GetType() const { return this->type; }
    /// grow the box to 1.2 times the message's extent
    void SetAutoSize(bool b) { this->autoSize = b; }
    bool GetAutoSize() const { return this->autoSize; }

protected:
    ~nGuiMessageBox() override;

    /// the label, icon and buttons under the layout
    void BuildContent();

    nRef<nGuiTextLabel> refTextLabel;
    nRef<nGuiTextButton> refOkButton;
    nRef<nGuiTextButton> refCancelButton;
    nRef<nGuiButton> refIconButton;
    nString messageText;
    nString okText;
    nString cancelText;
    nString iconBrush;
    int type;
    bool autoSize;
};

#endif

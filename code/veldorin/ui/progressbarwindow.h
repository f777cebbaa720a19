#ifndef UI_PROGRESSBARWINDOW_H
#define UI_PROGRESSBARWINDOW_H
//------------------------------------------------------------------------------
//  UI::ProgressBarWindow
//
//  Placeholder until the user-interface layer is built: the loading screen's
//  window with its bar values, progress text, message of the day and the
//  camera that looks at it while open.
//------------------------------------------------------------------------------
#include "graphics/cameraentity.h"
#include "ui/window.h"

namespace UI
{
class ProgressBarWindow : public Window
{
    VL_DECLARE_FACTORY(ProgressBarWindow)
public:
    ProgressBarWindow();
    virtual ~ProgressBarWindow();

    /// resets the bar, makes the camera, reads the message of the day
    void Open() override;
    void Close() override;

    /// above 0
    void SetMaxProgressValue(int v);
    int GetMaxProgressValue() const { return this->maxProgress; }
    /// stops at the maximum
    void AdvanceProgress(int n);
    int GetProgressValue() const { return this->progress; }
    /// kept, not drawn
    void SetText(const nString& t) { this->text = t; }
    const nString& GetText() const { return this->text; }
    const nString& GetMessageOfTheDay() const { return this->messageOfTheDay; }
    void SetShowMessageOfTheDay(bool b) { this->showMessageOfTheDay = b; }
    bool GetShowMessageOfTheDay() const { return this->showMessageOfTheDay; }
    /// null while closed
    Graphics::CameraEntity* GetCameraEntity() const
    {
        return this->cameraEntity.isvalid() ? this->cameraEntity.get() : 0;
    }

private:
    void ReadMessageOfTheDay();

    Ptr<Graphics::CameraEntity> cameraEntity;
    int maxProgress;
    int progress;
    nString text;
    nString messageOfTheDay;
    bool showMessageOfTheDay;
};
}
#endif

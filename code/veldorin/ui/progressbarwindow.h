#ifndef UI_PROGRESSBARWINDOW_H
#define UI_PROGRESSBARWINDOW_H
//------------------------------------------------------------------------------
//  UI::ProgressBarWindow
//
//  The loading screen: a window with its own camera, a progress count and
//  the first line of "data:messageoftheday.txt". The loader draws it after
//  every progress report while a level loads; its canvas entity then runs
//  on the graphics server's clock, which the loader sets so that the
//  entity's time goes from 0 to 1 s as the progress goes from 0 to the
//  maximum (the resource's animations show the progress that way). The
//  progress text is kept for the loader, not drawn.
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
    /// the file's first line, at most 1023 characters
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

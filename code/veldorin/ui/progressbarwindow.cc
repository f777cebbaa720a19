//------------------------------------------------------------------------------
//  ui/progressbarwindow.cc
//------------------------------------------------------------------------------
#include "ui/progressbarwindow.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"

VL_IMPLEMENT_FACTORY(UI::ProgressBarWindow, UI::Window)

namespace UI
{
ProgressBarWindow::ProgressBarWindow() :
    maxProgress(100),
    progress(0),
    showMessageOfTheDay(true)
{
}

ProgressBarWindow::~ProgressBarWindow()
{
}

void ProgressBarWindow::ReadMessageOfTheDay()
{
    // Cleared first, so a missing or empty file leaves an empty message.
    this->messageOfTheDay.Clear();
    nFile* file = nFileServer2::Instance()->NewFileObject();
    if (file->Open("data:messageoftheday.txt", "r"))
    {
        // the line feed is dropped; a carriage return before it stays
        char line[1024];
        if (file->GetS(line, sizeof(line)))
        {
            this->messageOfTheDay = line;
        }
        file->Close();
    }
    // Released whether or not the file opened.
    file->Release();
}

void ProgressBarWindow::Open()
{
    // Each opening starts the bar afresh at 0 of 100.
    this->maxProgress = 100;
    this->progress = 0;
    this->text.Clear();
    this->cameraEntity = Graphics::CameraEntity::Create();
    this->cameraEntity->OnActivate();
    this->ReadMessageOfTheDay();
    Window::Open();
    // Looked up only after Window::Open; a canvas without a loaded entity is left as it is.
    if (Graphics::Entity* entity = this->canvas->GetGraphicsEntity())
    {
        // the loader drives the graphics server's clock while it draws
        entity->SetTimeSource(nullptr);
    }
}

void ProgressBarWindow::Close()
{
    this->cameraEntity->OnDeactivate();
    this->cameraEntity = 0;
    Window::Close();
}

void ProgressBarWindow::SetMaxProgressValue(int v)
{
    n_assert2(v > 0, "the bar's maximum means done and divides the progress");
    // A lower maximum does not clip the current progress at once: progress 80 with a new maximum
    // 50 stays 80 until the next advance, even by 0, makes it 50.
    this->maxProgress = v;
}

void ProgressBarWindow::AdvanceProgress(int n)
{
    // Capped at the maximum: with 100 as maximum, 95 advanced by 10 gives 100.
    this->progress = n_min(this->progress + n, this->maxProgress);
}
}

//------------------------------------------------------------------------------
//  nGuiSystemInfoWindow
//------------------------------------------------------------------------------
#include "gui/nguisysteminfowindow.h"
#include "file/nfileserver2.h"
#include "gui/nguiformlayout.h"
#include "gui/nguinewwidget.h"
#include "gui/nguitextview.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "resource/nresourceserver.h"

#include <cstdio>

N_IMPLEMENT_CLASS(nGuiSystemInfoWindow, "nguiclientwindow")

namespace
{
// The margin handed to AttachToLayout for the text view.
const float gap = 0.005f;
// Byte counts are divided by 1024 * 1024 to give the MBytes figures.
const double bytesPerMByte = 1048576.0;

/// the resource kinds listed: caption, and whether the size follows
const struct
{
    nResource::Type type;
    const char* caption;
    // When true, the line adds the resource kind's byte size in MBytes after the count.
    bool withSize;
} resourceLines[] = {
    {nResource::Mesh, "Number of Meshes:\t", true},
    {nResource::Texture, "Number of Textures:\t", true},
    {nResource::Shader, "Number of Shaders:\t", false},
    {nResource::Animation, "Number of Animations:\t", true},
    {nResource::Font, "Number of Fonts:\t", false},
    {nResource::SoundResource, "Num Sound Resources:\t", true},
    {nResource::SoundInstance, "Num Sound Instances:\t", false},
};

/// the folders listed: caption and assign
const char* const folderLines[][2] = {
    {"Home Directory:\t\t", "home:"},      {"User Directory:\t\t", "user:"},
    {"Project Directory:\t", "proj:"},     {"Texture Directory:\t", "textures:"},
    {"Mesh Directory:\t\t", "meshes:"},    {"Shader Directory:\t", "shaders:"},
};
}

// The resource server is looked up through this path; UpdateText gets it each time it runs.
nGuiSystemInfoWindow::nGuiSystemInfoWindow() :
    refResourceServer("/sys/servers/resource")
{
}

nGuiSystemInfoWindow::~nGuiSystemInfoWindow()
{
}

void nGuiSystemInfoWindow::OnShow()
{
    // A second show while the frame exists builds nothing, so the text view is never created
    // twice.
    if (this->FrameExists())
    {
        return;
    }
    nGuiClientWindow::OnShow();
    this->SetTitle("System Information");

    this->BeginContent();
    // The view is created between BeginContent and EndContent, so it becomes part of the window's
    // content.
    nGuiTextView* view = nGuiNewWidget<nGuiTextView>("nguitextview", "TextView");
    this->AttachToLayout(view, gap, 0.0f, 0.0f, gap);
    this->refTextView = view;
    this->refFormLayout->Show();
    this->EndContent();
    // The layout is recomputed with the window's current rectangle so that the newly attached view
    // gets its size.
    this->UpdateLayout(this->rect);
}

void nGuiSystemInfoWindow::OnHide()
{
    ReleaseChild(this->refTextView, "the list dies with the window's content");
    nGuiClientWindow::OnHide();
}

void nGuiSystemInfoWindow::OnFrame()
{
    // The text is rebuilt on every frame, but only while the view reference is valid, so nothing
    // is written after OnHide has released the view.
    if (this->refTextView.isvalid())
    {
        this->UpdateText();
    }
    nGuiClientWindow::OnFrame();
}

void nGuiSystemInfoWindow::UpdateText()
{
    nGuiTextView* view = this->refTextView.get();
    nResourceServer* resourceServer = this->refResourceServer.get();
    nFileServer2* fileServer = nFileServer2::Instance();
    view->BeginAppend();
    nString line;
    for (const auto& folder : folderLines)
    {
        line = folder[0];
        // ManglePath turns each assign into the path it currently stands for, so a changed assign
        // shows on the next frame.
        line.Append(fileServer->ManglePath(folder[1]));
        view->AppendLine(line.Get());
    }
    // snprintf cuts off any output longer than 127 characters, so the buffer cannot overflow.
    char text[128];
    snprintf(text, sizeof(text), "Ostrel Time:\t\t%.4f", nKernelServer::Instance()->GetTimeServer()->GetTime());
    view->AppendLine(text);
    for (const auto& r : resourceLines)
    {
        const int num = resourceServer->GetNumResources(r.type);
        if (r.withSize)
        {
            // For example, 3145728 bytes of meshes give "Number of Meshes:\t12 (3.000 MBytes)"
            // when there are 12 meshes.
            line.Format("%s%d (%.3f MBytes)", r.caption, num,
                        double(resourceServer->GetResourceByteSize(r.type)) / bytesPerMByte);
        }
        else
        {
            line.Format("%s%d", r.caption, num);
        }
        view->AppendLine(line.Get());
    }
    // UpdateSlider runs once, after all the lines have been appended.
    view->UpdateSlider();
}

//------------------------------------------------------------------------------
//  nGuiWatcherWindow
//------------------------------------------------------------------------------
#include "gui/nguiwatcherwindow.h"
#include "gui/nguiformlayout.h"
#include "gui/nguinewwidget.h"
#include "gui/nguitextentry.h"
#include "gui/nguitextlabel.h"
#include "gui/nguitextview.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"

#include <cstdio>

N_IMPLEMENT_CLASS(nGuiWatcherWindow, "nguiclientwindow")

namespace
{
/// the usual gap between the window's parts
const float gap = 0.005f;
}

nGuiWatcherWindow::nGuiWatcherWindow() :
    envClass(nKernelServer::Instance()->FindClass("nenv"))
{
    // The watcher needs this class to tell variables from other objects under /sys/var.
    n_assert2(this->envClass, "the watcher lists the variables of class nenv");
}

nGuiWatcherWindow::~nGuiWatcherWindow()
{
}

// Each case writes one line of name and value, cut by snprintf at 512 characters, so a long string
// loses its end rather than overrunning line.
void nGuiWatcherWindow::FormatVariable(nEnv* env, char (&line)[512])
{
    const char* name = env->GetName();
    switch (env->GetType())
    {
    case nArg::Int:
        snprintf(line, sizeof(line), "%s:\t%d", name, env->GetI());
        break;
    case nArg::Float:
        snprintf(line, sizeof(line), "%s:\t%f", name, env->GetF());
        break;
    case nArg::String:
        // A null string value prints as an empty value.
        snprintf(line, sizeof(line), "%s:\t%s", name, env->GetS() ? env->GetS() : "");
        break;
    case nArg::Bool:
        snprintf(line, sizeof(line), "%s:\t%s", name, env->GetB() ? "true" : "false");
        break;
    case nArg::Float4:
    {
        const nFloat4& f = env->GetF4();
        snprintf(line, sizeof(line), "%s: %f %f %f %f\n", name, f.x, f.y, f.z, f.w);
        break;
    }
    default:
        // Types with no case still get a line with their name, so every matching variable appears.
        snprintf(line, sizeof(line), "%s: <unknown data type>\n", name);
        break;
    }
}

void nGuiWatcherWindow::OnShow()
{
    // An existing frame means the content is already built; a second show adds nothing.
    if (this->FrameExists())
    {
        return;
    }
    nGuiClientWindow::OnShow();
    this->SetTitle("Debug Watcher");

    nGuiFormLayout* layout = this->refFormLayout.get();
    this->BeginContent();
    const vector4 black(0.0f, 0.0f, 0.0f, 1.0f);

    nGuiTextLabel* label = nGuiNewWidget<nGuiTextLabel>("nguitextlabel", "TextLabel");
    label->SetText("Pattern:");
    label->SetFont("GuiSmall");
    label->SetAlignment(nGuiTextLabel::Right);
    label->SetColor(black);
    // The row height is 1.25 times the label's text height, for example 0.025 for text 0.02 high;
    // label and entry share it so both sit in one row.
    const float h = 1.25f * label->GetTextExtent().y;
    label->SetMinSize(vector2(0.0f, h));
    label->SetMaxSize(vector2(1.0f, h));
    layout->AttachForm(label, nGuiFormLayout::Top, gap);
    layout->AttachForm(label, nGuiFormLayout::Left, gap);
    // The label runs from the left edge to 25% of the width and the entry from the label to 75%,
    // leaving the rest of the row empty.
    layout->AttachPos(label, nGuiFormLayout::Right, 0.25f);
    this->refPatternLabel = label;

    nGuiTextEntry* entry = NewTextEntry("TextEntry");
    // The pattern starts as '*', so at first every variable is listed.
    entry->SetText("*");
    entry->SetColor(black);
    entry->SetMinSize(vector2(0.0f, h));
    entry->SetMaxSize(vector2(1.0f, h));
    layout->AttachForm(entry, nGuiFormLayout::Top, gap);
    layout->AttachWidget(entry, nGuiFormLayout::Left, label, gap);
    layout->AttachPos(entry, nGuiFormLayout::Right, 0.75f);
    this->refTextEntry = entry;

    nGuiTextView* view = nGuiNewWidget<nGuiTextView>("nguitextview", "TextView");
    // The list sits below the label row and fills the rest of the window, edge to edge on both
    // sides.
    layout->AttachWidget(view, nGuiFormLayout::Top, label, gap);
    layout->AttachForm(view, nGuiFormLayout::Left, 0.0f);
    layout->AttachForm(view, nGuiFormLayout::Right, 0.0f);
    layout->AttachForm(view, nGuiFormLayout::Bottom, gap);
    this->refTextView = view;

    layout->Show();
    this->EndContent();
    this->UpdateLayout(this->rect);
}

void nGuiWatcherWindow::OnHide()
{
    ReleaseChild(this->refPatternLabel, "the pattern label dies with the window's content");
    ReleaseChild(this->refTextEntry, "the pattern entry dies with the window's content");
    ReleaseChild(this->refTextView, "the list dies with the window's content");
    nGuiClientWindow::OnHide();
}

void nGuiWatcherWindow::OnFrame()
{
    // The list is rebuilt from the variables every frame while the view exists, so shown values
    // follow their changes.
    if (this->refTextView.isvalid())
    {
        this->UpdateText();
    }
    nGuiClientWindow::OnFrame();
}

void nGuiWatcherWindow::UpdateText()
{
    nGuiTextView* view = this->refTextView.get();
    view->BeginAppend();
    // Lookup gives null when there is no /sys/var; then, as with an empty pattern, only "no
    // matches" is shown.
    nRoot* vars = nKernelServer::Instance()->Lookup("/sys/var");
    // an empty pattern would match only nameless variables: none
    const char* pattern = this->refTextEntry.isvalid() ? this->refTextEntry->GetText() : "";
    n_assert2(pattern, "watchPattern");
    bool matched = false;
    if (vars && pattern[0])
    {
        char line[512];
        for (nRoot* obj = vars->GetHead(); obj; obj = obj->GetSucc())
        {
            // Only children of class nenv are listed, in their order under /sys/var; other objects
            // there are skipped.
            if (obj->IsA(this->envClass) && n_wildcard_match(obj->GetName(), pattern))
            {
                FormatVariable(static_cast<nEnv*>(obj), line);
                view->AppendLine(line);
                matched = true;
            }
        }
    }
    // Reached when there is no /sys/var, the pattern is empty, or no variable name matches.
    if (!matched)
    {
        view->AppendLine("no matches");
    }
    view->UpdateSlider();
}

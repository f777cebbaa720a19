#ifndef N_GUIWATCHERWINDOW_H
#define N_GUIWATCHERWINDOW_H
//------------------------------------------------------------------------------
//  nGuiWatcherWindow: "Debug Watcher", the variables under /sys/var whose
//  names match the wildcard pattern typed into its entry, with their
//  values, listed anew every frame. A new show starts with the pattern "*".
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nref.h"

class nClass;
class nEnv;
class nGuiTextEntry;
class nGuiTextLabel;
class nGuiTextView;

class nGuiWatcherWindow : public nGuiClientWindow
{
public:
    nGuiWatcherWindow();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;

    /// the view lists the matching variables, or "no matches"
    void UpdateText();
    /// one listed line of a watched variable, cut to 511 characters
    static void FormatVariable(nEnv* env, char (&line)[512]);
    /// null while hidden
    nGuiTextEntry* GetTextEntry() const { return this->refTextEntry.get_unsafe(); }
    nGuiTextView* GetTextView() const { return this->refTextView.get_unsafe(); }

protected:
    ~nGuiWatcherWindow() override;

    nRef<nGuiTextLabel> refPatternLabel;
    nRef<nGuiTextEntry> refTextEntry;
    nRef<nGuiTextView> refTextView;
    nClass* envClass;
};

#endif

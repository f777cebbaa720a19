#ifndef N_GUIADJUSTDISPLAYWINDOW_H
#define N_GUIADJUSTDISPLAYWINDOW_H
//------------------------------------------------------------------------------
//  nGuiAdjustDisplayWindow: "Display Adjustments", thirteen slider groups
//  over the eleven global variables that hold the post effects'
//  settings (saturation, colour balance, HDR, fog, camera focus, noise).
//
//  Every show reads the variables into the groups, a missing variable
//  showing its default; any slider's change writes all eleven back,
//  creating the missing ones. A variable of an unexpected type reads as
//  missing and is replaced by one of the window's type when written.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nref.h"
#include "mathlib/vector4.h"
#include "variable/nvariable.h"

class nGuiColorSliderGroup;
class nGuiHoriSliderGroup;

class nGuiAdjustDisplayWindow : public nGuiClientWindow
{
public:
    /// the variables, in the order of their handles
    enum Variable
    {
        Saturation = 0,
        Balance,
        HdrBloomScale,
        HdrBrightPassThreshold,
        HdrBrightPassOffset,
        FogDistances,
        FogColor,
        CameraFocus,
        NoiseIntensity,
        NoiseScale,
        NoiseFrequency,

        NumVariables,
    };
    enum
    {
        NumGroups = 13,
    };

    nGuiAdjustDisplayWindow();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// the variables into the groups; the window must be shown
    void UpdateSlidersFromVariables();
    /// the groups into the variables; the window must be shown
    void UpdateVariablesFromSliders();

    /// a group by its name ("Saturate", "Balance", ...), null while hidden
    nGuiHoriSliderGroup* GetHoriGroup(const char* name) const;
    nGuiColorSliderGroup* GetColorGroup(const char* name) const;
    /// the value read last (float variables in x)
    const vector4& GetValue(Variable v) const { return this->values[v]; }
    static const char* VariableName(Variable v);

protected:
    ~nGuiAdjustDisplayWindow() override;

    /// every group exists: the window is shown
    bool GroupsExist() const;
    /// the table index of a group's name, or -1
    static int GroupIndex(const char* name);

    nRef<nGuiWidget> refGroups[NumGroups];
    nVariable::Handle handles[NumVariables];
    vector4 values[NumVariables];
};

#endif

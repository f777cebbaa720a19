//------------------------------------------------------------------------------
//  GuiPackage: one line per class, a super class before its subclasses.
//------------------------------------------------------------------------------
#include "gui/guipackage.h"
#include "kernel/nkernelserver.h"

// Adds each GUI class to the kernel server under its lowercase string name. These strings are the
// ones N_IMPLEMENT_CLASS uses to name a superclass and the ones nGuiNewWidget is given to create a
// widget, so renaming an entry breaks every lookup that uses the old string.
void GuiPackage(nKernelServer* ks)
{
    N_ADD_CLASS(ks, "nguiserver", nGuiServer);
    N_ADD_CLASS(ks, "nguiskin", nGuiSkin);
    // nguiwidget comes before nguibar, whose N_IMPLEMENT_CLASS names "nguiwidget" as its
    // superclass.
    N_ADD_CLASS(ks, "nguiwidget", nGuiWidget);
    N_ADD_CLASS(ks, "nguibar", nGuiBar);
    N_ADD_CLASS(ks, "nguibutton", nGuiButton);
    N_ADD_CLASS(ks, "nguicolorlabel", nGuiColorLabel);
    N_ADD_CLASS(ks, "nguicolorpicker", nGuiColorPicker);
    N_ADD_CLASS(ks, "nguidragbox", nGuiDragBox);
    N_ADD_CLASS(ks, "nguiformlayout", nGuiFormLayout);
    N_ADD_CLASS(ks, "nguitabbedlayout", nGuiTabbedLayout);
    N_ADD_CLASS(ks, "nguitexttable", nGuiTextTable);
    N_ADD_CLASS(ks, "nguislider2", nGuiSlider2);
    N_ADD_CLASS(ks, "nguiiconcanvas", nGuiIconCanvas);
    N_ADD_CLASS(ks, "nguilabel", nGuiLabel);
    N_ADD_CLASS(ks, "nguiicon", nGuiIcon);
    N_ADD_CLASS(ks, "nguimousecursor", nGuiMouseCursor);
    N_ADD_CLASS(ks, "nguislide", nGuiSlide);
    N_ADD_CLASS(ks, "nguiwindow", nGuiWindow);
    // nguiclientwindow must stay above nguiadjustdisplaywindow, which names "nguiclientwindow" as
    // its superclass.
    N_ADD_CLASS(ks, "nguiclientwindow", nGuiClientWindow);
    N_ADD_CLASS(ks, "nguicontextmenu", nGuiContextMenu);
    N_ADD_CLASS(ks, "nguimessagebox", nGuiMessageBox);
    N_ADD_CLASS(ks, "nguifiledialog", nGuiFileDialog);
    N_ADD_CLASS(ks, "nguiconsolewindow", nGuiConsoleWindow);
    N_ADD_CLASS(ks, "nguiwatcherwindow", nGuiWatcherWindow);
    N_ADD_CLASS(ks, "nguisysteminfowindow", nGuiSystemInfoWindow);
    N_ADD_CLASS(ks, "nguitextwindow", nGuiTextWindow);
    N_ADD_CLASS(ks, "nguitexbrowserwindow", nGuiTexBrowserWindow);
    // nGuiAdjustDisplayWindow builds its content from nguicolorslidergroup and nguihorislidergroup
    // objects, created by these names at show time, not at registration.
    N_ADD_CLASS(ks, "nguiadjustdisplaywindow", nGuiAdjustDisplayWindow);
    N_ADD_CLASS(ks, "nguiscenecontrolwindow", nGuiSceneControlWindow);
    N_ADD_CLASS(ks, "nguicoloradjustwindow", nGuiColorAdjustWindow);
    N_ADD_CLASS(ks, "nguitextlabel", nGuiTextLabel);
    N_ADD_CLASS(ks, "nguicheckbutton", nGuiCheckButton);
    N_ADD_CLASS(ks, "nguifadeouttextlabel", nGuiFadeOutTextLabel);
    N_ADD_CLASS(ks, "nguitextbutton", nGuiTextButton);
    N_ADD_CLASS(ks, "nguitextentry", nGuiTextEntry);
    N_ADD_CLASS(ks, "nguitickerwidget", nGuiTickerWidget);
    N_ADD_CLASS(ks, "nguitooltip", nGuiToolTip);
    N_ADD_CLASS(ks, "nguicheckbuttongroup", nGuiCheckButtonGroup);
    N_ADD_CLASS(ks, "nguiipaddressentry", nGuiIpAddressEntry);
    N_ADD_CLASS(ks, "nguitextview", nGuiTextView);
    N_ADD_CLASS(ks, "nguicmdentry", nGuiCmdEntry);
    N_ADD_CLASS(ks, "nguidirlister", nGuiDirLister);
    N_ADD_CLASS(ks, "nguicheckbuttongroup2", nGuiCheckButtonGroup2);
    // "nguihorislidergroup" is the exact name nGuiAdjustDisplayWindow::OnShow passes to
    // nGuiNewWidget for every non-colour group.
    N_ADD_CLASS(ks, "nguihorislidergroup", nGuiHoriSliderGroup);
    // "nguicolorslidergroup" is the name OnShow uses for the Balance and Fog Color groups.
    N_ADD_CLASS(ks, "nguicolorslidergroup", nGuiColorSliderGroup);
    N_ADD_CLASS(ks, "nguicoloradjust", nGuiColorAdjust);
    N_ADD_CLASS(ks, "nguisettingsform", nGuiSettingsForm);
    N_ADD_CLASS(ks, "nguicanvas", nGuiCanvas);
    N_ADD_CLASS(ks, "nguidiagramcanvas", nGuiDiagramCanvas);
    N_ADD_CLASS(ks, "nguitextureview", nGuiTextureView);
    N_ADD_CLASS(ks, "nguislideshow", nGuiSlideShow);
    N_ADD_CLASS(ks, "nguicategorybrowser", nGuiCategoryBrowser);
    N_ADD_CLASS(ks, "nguiscrollbuttonlist", nGuiScrollButtonList);
    N_ADD_CLASS(ks, "nguiskyeditor", nGuiSkyEditor);
    N_ADD_CLASS(ks, "nguihardpointslister", nGuiHardpointsLister);
    N_ADD_CLASS(ks, "nguidockwindow", nGuiDockWindow);
    N_ADD_CLASS(ks, "nguilibrarybrowserwindow", nGuiLibraryBrowserWindow);
    N_ADD_CLASS(ks, "nguigraphicsbrowserwindow", nGuiGraphicsBrowserWindow);
    N_ADD_CLASS(ks, "nguihardpointsbrowserwindow", nGuiHardpointsBrowserWindow);
    N_ADD_CLASS(ks, "nguisettingsfiledialog", nGuiSettingsFileDialog);
    N_ADD_CLASS(ks, "nguisettingsmanagementwindow", nGuiSettingsManagementWindow);
}

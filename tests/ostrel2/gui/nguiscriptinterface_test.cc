//------------------------------------------------------------------------------
//  The command tables of the widgets: each command by its four-character
//  code has its prototype, in the class that owns it. Classes a build does
//  not have yet are named in the output and passed over.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "kernel/nclass.h"

// For every widget class found, each four-character code must name a command whose prototype
// matches the table.
TEST_F(GuiTest, WidgetCommandTables)
{
    const struct
    {
        const char* className;
        const char* proto;
        // Four characters plus the terminating null.
        char code[5];
    } cases[] = {
        {"nguicheckbuttongroup", "v_setonbuttonindex_i", "SBTI"},
        {"nguicheckbuttongroup", "i_getonbuttonindex_v", "GBTI"},
        {"nguicontextmenu", "v_addentry_s", "ADDE"},
        {"nguitickerwidget", "v_setscrollspeed_f", "SSCS"},
        {"nguitickerwidget", "f_getscrollspeed_v", "GSCS"},
        {"nguitickerwidget", "v_restart_v", "REST"},
        {"nguitextentry", "v_setcursorbrush_s", "SCRB"},
        {"nguitextentry", "s_getcursorbrush_v", "GCRB"},
        {"nguitextentry", "v_setmaxlength_i", "SMXL"},
        {"nguitextentry", "i_getmaxlength_v", "GMXL"},
        {"nguitextentry", "v_setactive_b", "SACT"},
        {"nguitextentry", "b_getactive_v", "GACT"},
        {"nguitextentry", "v_setemptytext_s", "SEMT"},
        {"nguitextentry", "s_getemptytext_v", "GEMT"},
        {"nguitextentry", "v_setoverstrike_b", "SOST"},
        {"nguitextentry", "v_setinitialcursorpos_s", "SICP"},
        {"nguicheckbutton", "v_setstate_b", "STST"},
        {"nguicheckbutton", "b_getstate_v", "GTST"},
        {"nguiclientwindow", "v_setmovable_b", "SMOV"},
        {"nguiclientwindow", "b_ismovable_v", "ISMV"},
        {"nguiclientwindow", "v_setresizable_b", "SRES"},
        {"nguiclientwindow", "b_isresizable_v", "ISRS"},
        {"nguiclientwindow", "v_setclosebutton_b", "SCLB"},
        {"nguiclientwindow", "b_hasclosebutton_v", "GCLB"},
        {"nguiclientwindow", "v_settitle_s", "STIT"},
        {"nguiclientwindow", "s_gettitle_v", "GTIT"},
        {"nguidirlister", "v_setdirectory_s", "SDIR"},
        {"nguidirlister", "s_getdirectory_v", "GDIR"},
        {"nguidirlister", "v_setignoresubdirs_b", "SISD"},
        {"nguidirlister", "b_getignoresubdirs_v", "GISD"},
        {"nguidirlister", "v_setignorefiles_b", "SIFL"},
        {"nguidirlister", "b_getignorefiles_v", "GIFL"},
        {"nguidirlister", "v_setpattern_s", "SPTN"},
        {"nguidirlister", "s_getpattern_v", "GPTN"},
        {"nguitabbedlayout", "v_setnumtabs_i", "SNTB"},
        {"nguitabbedlayout", "i_getnumtabs_v", "GNTB"},
        {"nguitabbedlayout", "v_setactivetab_i", "SATB"},
        {"nguitabbedlayout", "i_getactivetab_v", "GATB"},
        {"nguitabbedlayout", "o_gettabbuttonat_i", "GTBA"},
        {"nguitabbedlayout", "o_getchildlayoutat_i", "GCHL"},
        {"nguitextview", "v_setfont_s", "SFNT"},
        {"nguitextview", "s_getfont_v", "GFNT"},
        {"nguitextview", "v_setborder_f", "SBRD"},
        {"nguitextview", "f_getborder_v", "GBRD"},
        {"nguitextview", "v_settextcolor_ffff", "STXC"},
        {"nguitextview", "ffff_gettextcolor_v", "GTXC"},
        {"nguitextview", "v_beginappend_v", "BGAP"},
        {"nguitextview", "v_appendline_s", "APPL"},
        {"nguitextview", "v_endappend_v", "EDAP"},
        {"nguitextview", "i_getnumvisiblelines_v", "GNVL"},
        {"nguitextview", "v_setselectionenabled_b", "SSLE"},
        {"nguitextview", "i_getselectionenabled_v", "GSLE"},
        {"nguitextview", "v_setselectionindex_i", "SSLI"},
        {"nguitextview", "i_getselectionindex_v", "GSLI"},
        {"nguihorislidergroup", "v_setlefttext_s", "SLFT"},
        {"nguihorislidergroup", "v_setrighttext_s", "SRGT"},
        {"nguihorislidergroup", "v_setminvalue_f", "SMIN"},
        {"nguihorislidergroup", "v_setmaxvalue_f", "SMAX"},
        {"nguihorislidergroup", "v_setvalue_f", "SVAL"},
        {"nguihorislidergroup", "f_getvalue_v", "GVAL"},
        {"nguihorislidergroup", "v_setleftwidth_f", "SLWD"},
        {"nguihorislidergroup", "v_setrightwidth_f", "SFWD"},
        {"nguihorislidergroup", "v_setlabelfont_s", "SFON"},
        {"nguihorislidergroup", "v_setknobsize_f", "SKSZ"},
        {"nguislideshow", "v_setinterval_f", "SITV"},
        {"nguislideshow", "v_setloopmode_b", "SLMD"},
        {"nguislideshow", "v_addpicture_s", "APIC"},
        {"nguislideshow", "v_removeallpictures_v", "RMPX"},
    };
    std::string missing;
    for (const auto& c : cases)
    {
        // A class this build lacks is noted once and skipped rather than failed.
        nClass* cl = this->ks->FindClass(c.className);
        if (nullptr == cl)
        {
            if (missing.find(c.className) == std::string::npos)
            {
                missing += std::string(" ") + c.className;
            }
            continue;
        }
        // The id is made from the four characters with N_FOURCC and looked up among the class's
        // commands.
        const nCmdProto* proto = cl->FindCmdById(N_FOURCC(c.code[0], c.code[1], c.code[2], c.code[3]));
        // A class that is present must have the command, so the check stops there if it does not.
        ASSERT_NE(nullptr, proto) << c.className << " " << c.code;
        // A prototype has the form return_name_arguments, as in "v_setonbuttonindex_i".
        EXPECT_STREQ(c.proto, proto->GetProtoDef()) << c.className << " " << c.code;
    }
    // the parents the scripts see
    const struct
    {
        const char* className;
        const char* parent;
    } parents[] = {
        {"nguitextview", "nguiwidget"},          {"nguihorislidergroup", "nguiformlayout"},
        {"nguicolorslidergroup", "nguiformlayout"}, {"nguicoloradjust", "nguiformlayout"},
        {"nguisettingsform", "nguiformlayout"},  {"nguidiagramcanvas", "nguiformlayout"},
        {"nguicheckbuttongroup2", "nguiformlayout"}, {"nguicanvas", "nguiwidget"},
        {"nguitextureview", "nguiwidget"},       {"nguislideshow", "nguiwidget"},
        {"nguiiconcanvas", "nguiwidget"},
    };
    // Unlike the commands, every class here must exist and must have the given superclass.
    for (const auto& p : parents)
    {
        nClass* cl = this->ks->FindClass(p.className);
        ASSERT_NE(nullptr, cl) << p.className;
        ASSERT_NE(nullptr, cl->GetSuperClass()) << p.className;
        EXPECT_STREQ(p.parent, cl->GetSuperClass()->GetName()) << p.className;
    }
    if (!missing.empty())
    {
        // Missing classes are printed, not failed.
        printf("classes not in this build:%s\n", missing.c_str());
    }
}

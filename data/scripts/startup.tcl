#-------------------------------------------------------------------------------
#   startup.tcl
#
#   Run by the engine before any framework layer opens. Sets the assigns the
#   program reads its data through and defines the procedures the layers
#   call as they open and close.
#
#   The data: the hand-written sources below data/ (scripts, shaders, the
#   render path, tables) and the export tree the data tool makes from them
#   (export/: world database, meshes, textures, object files, composites,
#   sounds). The build makes the export tree.
#-------------------------------------------------------------------------------

proc OnStartup {} {
    set fs /sys/servers/file2
    $fs.setassign data     proj:data/
    $fs.setassign export   proj:export/
    $fs.setassign textures export:textures/
    $fs.setassign meshes   export:meshes/
    $fs.setassign anims    export:anims/
    $fs.setassign gfxlib   export:gfxlib/
    # the scene server sets it from its render path; until then, the base
    # effects of the device
    $fs.setassign shaders  data:shaders/
    $fs.setassign physics  export:physics/
    $fs.setassign sound    export:audio/
}

proc OnShutdown {} {
}

# The render path; "-renderpath" on the command line overrides it.
proc OnGraphicsStartup {} {
    /sys/servers/scene.setrenderpathfilename "data:shaders/renderpath.xml"
}

proc OnGraphicsShutdown {} {
}

# The engine's input states: the debug switches the game state handler
# reads every frame (F1 physics, F2 graphics, F3 field of view, F4 game
# entities), the viewer cameras' buttons and sliders, and the text views'
# scrolling.
proc OnMapInput {} {
    set in /sys/servers/input
    $in.beginmap
    $in.map "keyb0:f1.down"     "togglePhysicsVisualization"
    $in.map "keyb0:f2.down"     "toggleGraphicsVisualization"
    $in.map "keyb0:f3.down"     "toggleFOVVisualization"
    $in.map "keyb0:f4.down"     "toggleGameEntityVisualization"
    $in.map "keyb0:home.down"   "vwrReset"
    $in.map "mouse0:btn0.pressed" "lmbPressed"
    $in.map "mouse0:btn2.pressed" "mmbPressed"
    $in.map "mouse0:btn1.pressed" "rmbPressed"
    $in.map "keyb0:ctrl.pressed"  "ctrlPressed"
    $in.map "relmouse0:-x"      "vwrLeft"
    $in.map "relmouse0:+x"      "vwrRight"
    $in.map "relmouse0:-y"      "vwrUp"
    $in.map "relmouse0:+y"      "vwrDown"
    $in.map "keyb0:prior.down"  "ScrollUp"
    $in.map "keyb0:next.down"   "ScrollDown"
    $in.endmap
}

# The GUI skin: the brushes, colours, fonts and sounds that the HUD, the
# widgets and the system GUI draw with. Brush rectangles are pixels of the
# textures the data tool makes (data/assets/gui.txt); a widget's size
# follows its brush's size on a 1024 x 768 screen.
proc OnGuiServerOpen {} {
    set gui /sys/servers/gui
    $gui.addsystemfont "GuiDefault" "DejaVu Sans" 16 false false false
    $gui.addsystemfont "GuiSmall" "DejaVu Sans" 12 false false false

    set skin [$gui.newskin "default"]
    $skin.settextureprefix "textures:gui/"
    $skin.settexturepostfix ".png"
    $skin.setactivewindowcolor 1 1 1 1
    $skin.setinactivewindowcolor 0.7 0.7 0.7 0.8
    $skin.settitletextcolor 1 1 1 1
    $skin.setbuttontextcolor 0 0 0 1
    $skin.setlabeltextcolor 1 1 1 1
    $skin.setentrytextcolor 0.9 0.95 1 1
    $skin.settextcolor 0.9 0.95 1 1
    $skin.setmenutextcolor 0 0 0 1
    $skin.setwindowborder 0.005 0.005 0.005 0.005
    $skin.setwindowfont "GuiDefault"
    $skin.setbuttonfont "GuiSmall"
    $skin.setlabelfont "GuiSmall"

    $skin.beginbrushes
    # name, texture, x, y, width, height, colour: the state brushes of a
    # control share a tile and differ by their tint
    foreach {state r g b} {n 1 1 1  p 0.7 0.75 0.85  h 1.15 1.15 1.2} {
        $skin.addbrush "button_$state"     skin 0 0 96 24  $r $g $b 1
        $skin.addbrush "menu_$state"       skin 0 0 96 16  $r $g $b 1
        $skin.addbrush "tabbutton_$state"  skin 0 0 80 20  $r $g $b 1
        $skin.addbrush "textentry_$state"  skin 0 32 128 20 $r $g $b 1
        foreach small {close size arrowleft arrowright arrowup arrowdown sliderknobhori sliderknobvert} {
            $skin.addbrush "${small}_$state" skin 0 0 16 16 $r $g $b 1
        }
        foreach icon {syswindow console hidegui quit texbrowser gfxbrowser dbgwindow charwindow contrwindow
                      disp hardpoint savewindow} {
            $skin.addbrush "${icon}_$state" icons 0 0 32 32 $r $g $b 1
        }
    }
    $skin.addbrush "titlebar"          skin 0 0 128 16  0.45 0.55 0.8 1
    $skin.addbrush "window"            skin 0 32 64 64  1 1 1 1
    $skin.addbrush "list_background"   skin 0 32 64 64  0.8 0.8 0.8 1
    $skin.addbrush "list_selection"    skin 0 96 32 16  0.3 0.5 0.9 0.8
    $skin.addbrush "textcursor"        skin 0 96 2 16   1 1 1 1
    $skin.addbrush "slidertrack"       skin 0 96 32 8   0.3 0.35 0.45 1
    $skin.addbrush "sliderhori_bg"     skin 0 96 32 16  0.2 0.22 0.3 0.8
    $skin.addbrush "slidervert_bg"     skin 0 96 16 32  0.2 0.22 0.3 0.8
    $skin.addbrush "pink"              skin 0 96 16 16  1 0 1 1
    # the tooltip's box: its text is black
    $skin.addbrush "tooltip"           skin 0 96 32 32  1 0.97 0.82 0.95
    # the HUD: the message's plate and the two health bars
    $skin.addbrush "leftlogo"          logo 0 0 128 32  1 1 1 1
    $skin.addbrush "rightlogo"         logo 0 0 128 32  1 1 1 1
    $skin.addbrush "playerHealth"      playerhealth 0 0 64 32 1 1 1 1
    $skin.addbrush "enemyHealth"       enemyhealth 0 0 64 32  1 1 1 1
    $skin.endbrushes

    # the widgets' click (export/audio/gui/click.wav); the audio layer has
    # opened the engine's audio server before the GUI
    $skin.setsound "ButtonClick" "sound:gui/click.wav"
    $skin.setsoundvolume "ButtonClick" 0.5

    $gui.setskin $skin
    $gui.setsystemskin $skin

    # the box in which the controls of user-interface screens (the menu's
    # buttons) show their tooltips; the GUI server looks for it by name
    set tip [new nguitooltip [$gui.getrootpath]/Tooltip]
    $tip.setdefaultbrush "tooltip"
    $tip.setfont "GuiSmall"
    $tip.setborder 0.006 0.004
    $tip.setclipping false
}

proc OnGuiServerClose {} {
}

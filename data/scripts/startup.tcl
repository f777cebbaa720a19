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

proc OnGuiServerOpen {} {
}

proc OnGuiServerClose {} {
}

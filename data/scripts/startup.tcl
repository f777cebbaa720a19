#-------------------------------------------------------------------------------
#   startup.tcl
#
#   Run by the engine before any framework layer opens. Sets the assigns the
#   program reads its data through and defines the procedures the layers
#   call as they open and close.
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

proc OnGraphicsStartup {} {
}

proc OnGraphicsShutdown {} {
}

# input state bindings (the debug switches among them) go here
proc OnMapInput {} {
}

proc OnGuiServerOpen {} {
}

proc OnGuiServerClose {} {
}

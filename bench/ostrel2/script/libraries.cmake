# Tcl itself for the bare command beside the dispatch
set(OSTREL_LINK ostrel2_core PkgConfig::TCL)

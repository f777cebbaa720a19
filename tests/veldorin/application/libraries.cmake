# the shared world set-up and its fixtures
set(OSTREL_LINK testsupport_veldorin)
# the program's start-up runs on the world database and the widgets' click
# of the export tree
set(OSTREL_NEEDS export_data)

# the foundation server on a data tree and the shared test render path; the
# GL frame runs a raw GL loop beside the server
set(OSTREL_LINK testsupport_veldorin PkgConfig::OPENGL)

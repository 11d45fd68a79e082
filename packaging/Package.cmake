# What scripts/package.sh needs to know of a configured build, written where it can read it: the
# project's version (the packages take theirs from here, as `vespra --version` and the pkg-config
# files take theirs from the same project() call) and the install folders of this configuration.
file(WRITE ${PROJECT_BINARY_DIR}/packaging/package.env
"VESPRA_VERSION=${PROJECT_VERSION}
VESPRA_INSTALL_PREFIX=${CMAKE_INSTALL_PREFIX}
VESPRA_INSTALL_LIBDIR=${CMAKE_INSTALL_LIBDIR}
")

# What each option needs is checked when configuring. Whatever is missing is listed at the end of
# the configure by CMake's FeatureSummary, each with the option that needs it and the Debian
# package that brings it, and the configure stops: all that is missing at once, not one per try.
include(FeatureSummary)

# k_purpose(NAME OPTION DEBIAN_PACKAGE): what the summary says of NAME, once for each option.
function(k_purpose name option package)
    get_property(said GLOBAL PROPERTY K_NEED_${name}_${option})
    if(NOT said)
        set_property(GLOBAL PROPERTY K_NEED_${name}_${option} ON)
        set_package_properties(${name} PROPERTIES TYPE REQUIRED
                               PURPOSE "${option} needs it: apt-get install ${package}")
    endif()
endfunction()

# k_need(NAME FOUND OPTION DEBIAN_PACKAGE): records a need of OPTION. Programs and pkg-config
# modules join find_package's lists of packages found and not found, so that the summary has
# them too.
function(k_need name found option package)
    k_purpose(${name} "${option}" ${package})
    set(list PACKAGES_NOT_FOUND)
    if(found)
        set(list PACKAGES_FOUND)
    endif()
    get_property(names GLOBAL PROPERTY ${list})
    if(NOT name IN_LIST names)
        set_property(GLOBAL APPEND PROPERTY ${list} ${name})
    endif()
endfunction()

# k_require_package(NAME DEBIAN_PACKAGE OPTION [find_package arguments...]): OPTION needs it.
macro(k_require_package name package option)
    find_package(${name} QUIET ${ARGN})
    k_need(${name} "${${name}_FOUND}" "${option}" ${package})
endmacro()

# k_require_program(VARIABLE PROGRAM DEBIAN_PACKAGE OPTION): the program's path in VARIABLE.
function(k_require_program variable program package option)
    find_program(${variable} ${program})
    k_need(${program} "${${variable}}" ${option} ${package})
endfunction()

# k_require_module(PREFIX MODULE DEBIAN_PACKAGE OPTION): a pkg-config module, as the imported
# target PkgConfig::PREFIX.
macro(k_require_module prefix module package option)
    k_require_package(PkgConfig pkg-config ${option})
    if(PkgConfig_FOUND)
        pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
    endif()
    k_need(${module} "${${prefix}_FOUND}" ${option} ${package})
endmacro()

# k_missing(OPTION WHAT DEBIAN_PACKAGE): a need found missing by other means.
function(k_missing option what package)
    k_need("${what}" OFF ${option} ${package})
endfunction()

# Stops the configure, listing what is missing, if anything is.
function(k_stop_if_missing)
    feature_summary(WHAT REQUIRED_PACKAGES_NOT_FOUND FATAL_ON_MISSING_REQUIRED_PACKAGES
                    QUIET_ON_EMPTY DESCRIPTION
                    "Missing, each with the option that needs it (`scripts/install-deps test` \
installs what every option needs, or configure without the option):")
endfunction()

# Run by `cmake --install` and CPack: installs the desktop entry with the full path of the
# game's command in its Exec line, so that the menu starts the game whether or not the command's
# folder is on the PATH. The prefix is the one of this install (`--prefix`, CPack's /usr), which
# configuring cannot know. Expects K_DESKTOP_SOURCE, K_DESKTOP_NAME, K_DESKTOP_DIR and
# K_GAMES_BINDIR, the last two relative to the prefix or absolute.
foreach(dir K_DESKTOP_DIR K_GAMES_BINDIR)
    if(NOT IS_ABSOLUTE "${${dir}}")
        set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
endforeach()

# The Exec line's own quoting: a path with a character the desktop entry reserves is quoted, with
# a backslash before " ` $ and \; then the file's escaping doubles every backslash, and a
# percent sign, which would start a field code, is written twice.
set(command "${K_GAMES_BINDIR}/k")
if(command MATCHES "[\n]")
    message(FATAL_ERROR "a line break in the game's path cannot go into its desktop entry: ${command}")
endif()
string(REPLACE "%" "%%" command "${command}")
if(command MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" command "${command}")
    set(command "\"${command}\"")
endif()
string(REPLACE "\\" "\\\\" command "${command}")

file(READ "${K_DESKTOP_SOURCE}" entry)
string(REGEX MATCH "\nExec=[^\n]*" line "${entry}")
string(REPLACE "${line}" "\nExec=${command}" entry "${entry}")
set(target "$ENV{DESTDIR}${K_DESKTOP_DIR}/${K_DESKTOP_NAME}")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")

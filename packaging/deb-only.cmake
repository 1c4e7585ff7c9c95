# Run by CPack once it has installed the files into its staging folder: adds what only the .deb
# carries, lintian's overrides, which a plain `cmake --install` leaves out.
set(overrides "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/lintian-overrides" "${overrides}/k-game")

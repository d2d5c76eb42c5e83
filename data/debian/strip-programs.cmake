# Run by cpack before it makes the Debian package: strips the programs as Debian's own packages
# are, of the compilers' .comment and .note sections too, which CPack's stripping keeps.
set(folder ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_KRADIN_PROGRAMS})
foreach(program kradin kradin-editor kradin-settings kradin-puzzle)
    execute_process(COMMAND ${CPACK_KRADIN_STRIP} --remove-section=.comment --remove-section=.note
                            ${folder}/${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

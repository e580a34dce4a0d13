# Run by CPack on the staged files, after it has stripped the programs'
# symbols and before it makes the package: the compiler's identification
# in .comment goes too, as Debian's own packaging strips it.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
if(NOT programs)
  message(FATAL_ERROR "No programs staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_SKARBO_OBJCOPY}" --remove-section=.comment "${program}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Cannot remove the .comment section of ${program}")
  endif()
endforeach()

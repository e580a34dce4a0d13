# `make package`: a Debian package of what `cmake --install` puts in place,
# under /usr. The libraries the programs link become dependencies through
# dpkg-shlibdeps; the QML modules and plug-ins the window loads, which no
# linker sees, come from scripts/runtime-packages, the list that
# scripts/install-deps installs for `make run`.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/runtime-packages runtime_lines)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scripts/runtime-packages)
set(runtime_depends)
set(runtime_recommends)
foreach(line IN LISTS runtime_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  separate_arguments(words UNIX_COMMAND "${line}")
  list(LENGTH words count)
  if(count EQUAL 0)
    continue()
  endif()
  list(GET words 0 name)
  if(count EQUAL 1)
    list(APPEND runtime_depends ${name})
  elseif(count EQUAL 2 AND "${words}" MATCHES ";recommended$")
    list(APPEND runtime_recommends ${name})
  else()
    message(FATAL_ERROR "scripts/runtime-packages: cannot read the line '${line}'")
  endif()
endforeach()
list(JOIN runtime_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN runtime_recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)

# What Debian asks of every package besides its programs: the copyright in
# the machine-readable format (which carries the licence), the changelog
# (compressed, with no time stamp in the archive) and compressed man pages.
# The changelog's latest entry is the version being built.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog)
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^skarbo \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog starts with '${changelog_top}', not with version ${PROJECT_VERSION}")
endif()
find_program(GZIP gzip REQUIRED)
set(package_docs ${PROJECT_BINARY_DIR}/package-docs)
add_custom_command(OUTPUT ${package_docs}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_docs}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/debian/changelog ${package_docs}/changelog
  COMMAND ${GZIP} -9nf ${package_docs}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(package-docs ALL DEPENDS ${package_docs}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${package_docs}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/skarbo)
# Every man page installed so far, compressed where it lies.
install(CODE "
  file(GLOB pages \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man*/*.[1-9]\")
  foreach(page IN LISTS pages)
    execute_process(COMMAND ${GZIP} -9nf \"\${page}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"Cannot compress \${page}\")
    endif()
  endforeach()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skarbo)
set(CPACK_PACKAGE_VENDOR "The Skarbo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "remove an application and the files it left behind")
set(CPACK_PACKAGE_DESCRIPTION "Skarbo lists the applications in /Applications and ~/Applications, finds
what one of them left in ~/Library, shows every item with its kind, the
reason it was found and its size, and moves the reviewed selection to the
Trash, journaling every step in a history. Nothing is ever deleted.

The package holds the desktop program, skarbo, and the command-line tool,
skarbo-cli, with its man page and its bash, zsh and fish completions.")
# The project's own address, in a domain reserved never to resolve: no
# person stands behind it.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Skarbo developers <skarbo@users.noreply.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SKARBO_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageStrip.cmake)
include(CPack)

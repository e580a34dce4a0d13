# `make package`: a Debian package of what `cmake --install` puts in place,
# under /usr. The libraries the programs link become dependencies through
# dpkg-shlibdeps; the QML modules and plug-ins the window loads, which no
# linker sees, come from scripts/runtime-packages, the list that
# scripts/install-deps installs for `make run`.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/runtime-packages runtime_lines)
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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skarbo)
set(CPACK_PACKAGE_VENDOR "The Skarbo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "remove an application and the files it left behind")
set(CPACK_PACKAGE_DESCRIPTION "Skarbo lists the applications in /Applications and ~/Applications, finds
what one of them left in ~/Library, shows every item with its kind, the
reason it was found and its size, and moves the reviewed selection to the
Trash, journaling every step in a history. Nothing is ever deleted.

The package holds the desktop program, skarbo, and the command-line tool,
skarbo-cli.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Skarbo developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)

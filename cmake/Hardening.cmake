# Debian's hardening of what it ships, for the builds a package is made
# from (Release, RelWithDebInfo): position-independent executables, a
# stack protector and stack-clash protection, checked string and memory
# functions (_FORTIFY_SOURCE, which needs the optimizer) and format
# strings, and a relocation table made read-only and bound at start-up
# (relro, now). The sanitizer and fuzzing builds carry their own checks.
if(SKARBO_SANITIZE OR SKARBO_FUZZ)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(hardened_configs Release,RelWithDebInfo)
add_compile_options(
  "$<$<CONFIG:${hardened_configs}>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
  "$<$<CONFIG:${hardened_configs}>:-fstack-protector-strong;-fstack-clash-protection>"
  "$<$<CONFIG:${hardened_configs}>:-Wformat;-Werror=format-security>")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  add_compile_options("$<$<CONFIG:${hardened_configs}>:-fcf-protection>")
endif()
add_link_options("$<$<CONFIG:${hardened_configs}>:-Wl,-z,relro;-Wl,-z,now>")

# BRINEWELL_SANITIZE: every target of the build with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer. The first finding ends the program
# with a report, so a test with a finding fails. scripts/test.sh builds this
# in a folder of its own and runs every CTest test in it.
#
# The run-time options are set for every test registered through
# brinewell_add_test (BRINEWELL_SANITIZER_ENVIRONMENT) and written to
# sanitizer-environment.sh in the build folder, which scripts/test.sh reads
# before it runs CTest, so that every test and every program a test starts
# has them.
if(NOT BRINEWELL_SANITIZE)
  return()
endif()

# float-cast-overflow (a double too large for the integer it is converted to)
# is not part of "undefined" in GCC; the figures here are doubles throughout.
set(sanitizers -fsanitize=address,undefined,float-cast-overflow)
target_compile_options(brinewell_options INTERFACE
  ${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(brinewell_options INTERFACE ${sanitizers})

# Leaks inside Qt's offscreen platform plugin are Qt's own; lsan.supp names them.
set(BRINEWELL_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/cmake/lsan.supp)
set(BRINEWELL_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
  "LSAN_OPTIONS=suppressions=${BRINEWELL_LSAN_SUPPRESSIONS}:print_suppressions=0"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")

set(lines "# Written by cmake/BrinewellSanitize.cmake: the sanitizers' run-time options.\n")
foreach(variable IN LISTS BRINEWELL_SANITIZER_ENVIRONMENT)
  string(REGEX MATCH "^[A-Z_]+" name "${variable}")
  string(LENGTH "${name}=" skip)
  string(SUBSTRING "${variable}" ${skip} -1 value)
  string(REPLACE "'" "'\\''" value "${value}")
  string(APPEND lines "${name}='${value}'\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/sanitizer-environment.sh "${lines}")

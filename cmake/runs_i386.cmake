# Whether this machine's kernel starts 32-bit x86 programs, which a build
# needs where it runs any (32-bit Windows programs under Wine): asked of
# the machine, not of Wine, by tests/checks/runs_i386.sh, and recorded beside the
# build's kind as runs-i386 ("yes", or "no: " and what the kernel did), for
# tests/checks/skips.sh. Sets RECTANGLE_NO_I386 to the reason those runs
# report when they cannot run, or to nothing when they can.
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tests/checks/runs_i386.sh OUTPUT_VARIABLE runs_i386
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/runs-i386 CONTENT "${runs_i386}\n")
if(runs_i386 STREQUAL "yes")
  set(RECTANGLE_NO_I386 "")
else()
  # The reason, as the list of what a build may leave out gives it for
  # these runs, which tests/checks/skips.sh holds them to.
  file(STRINGS ${PROJECT_SOURCE_DIR}/tests/expected_skips.txt row REGEX "^no-i386:" LIMIT_COUNT 1)
  string(REGEX REPLACE "^no-i386:[^ ]+ +[^ ]+ +" "" RECTANGLE_NO_I386 "${row}")
  message(STATUS "32-bit x86 programs will not run: ${runs_i386}")
endif()

# A test that cannot run in this build, by design or for want of a tool, is
# registered all the same and reports itself as not run, with the reason:
# CTest counts it as skipped, and tests/checks/skips.sh holds a build's skips
# to the committed list of what each kind of build leaves out.
# rectangle_not_run(NAME REASON [LABELS label...])
function(rectangle_not_run name reason)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LABELS")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "not run: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^not run: "
                                          LABELS "${arg_LABELS}")
endfunction()

# A test that needs a program of this machine's (TOOL, from the Debian
# package PACKAGE): without it, not run, and said so at configure time too.
# rectangle_tool_test(NAME TOOL program PACKAGE package LABELS label...
#                     COMMAND command...)
function(rectangle_tool_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TOOL;PACKAGE" "LABELS;COMMAND")
  string(TOUPPER "RECTANGLE_${arg_TOOL}" variable)
  find_program(${variable} ${arg_TOOL})
  if(${variable})
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
  else()
    set(reason "${arg_TOOL} not found (apt-get install ${arg_PACKAGE})")
    message(WARNING "${name} will not run: ${reason}")
    rectangle_not_run(${name} "${reason}" LABELS ${arg_LABELS})
  endif()
endfunction()

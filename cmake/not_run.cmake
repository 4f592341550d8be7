# A test that cannot run in this build, by design or for want of a tool, is
# registered all the same and reports itself as not run, with the reason:
# CTest counts it as skipped, and tools/check_skips.sh holds a build's skips
# to the committed list of what each kind of build leaves out.
# rectangle_not_run(NAME REASON [LABELS label...])
function(rectangle_not_run name reason)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LABELS")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "not run: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^not run: "
                                          LABELS "${arg_LABELS}")
endfunction()

# A test that needs a program found on this machine: without it, not run,
# and said so at configure time too.
function(rectangle_find_tool variable program package test)
  find_program(${variable} ${program})
  if(NOT ${variable})
    message(WARNING "${test} will not run: ${program} not found (apt-get install ${package})")
  endif()
endfunction()

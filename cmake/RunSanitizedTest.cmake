# cmake -DTEST=<program> -DREPORTS=<folder> -P RunSanitizedTest.cmake
# Runs one sanitized test. The test and every program it starts write their sanitizer reports
# into REPORTS (log_path in the environment): a process test's child may fail in a way its
# exit code hides (a run expected to fail exits 1, as a sanitizer does), so any report there
# fails the test, whatever the exit codes said.
file(REMOVE_RECURSE "${REPORTS}")
file(MAKE_DIRECTORY "${REPORTS}")
execute_process(COMMAND "${TEST}" RESULT_VARIABLE result)

file(GLOB reports "${REPORTS}/*")
set(failed OFF)
foreach(report IN LISTS reports)
  file(READ "${report}" text)
  message("---- ${report}\n${text}")
  # A report ends in its summary; a warning of the runtime alone has none.
  if(text MATCHES "SUMMARY: |runtime error: |ERROR: ")
    set(failed ON)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "sanitizer reports above, from ${TEST} or a program it started")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST} ended with ${result}")
endif()

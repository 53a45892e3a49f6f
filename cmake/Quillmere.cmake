# Shared build rules: one static library per folder, one test program per tst_*.cpp.

set(QM_WARNINGS -Wall -Wextra -Wno-unused-parameter)

if(QUILLMERE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# qm_add_library(<target> [LIBS ...] [DIRS subdir ...])
# Sources are the *.cpp/*.h (and Designer forms *.ui, resources *.qrc) of the current folder
# (and of DIRS); new units join without touching this file.
function(qm_add_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;DIRS" ${ARGN})
  set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.ui" "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  foreach(dir IN LISTS ARG_DIRS)
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h"
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.ui" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.qrc")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  add_library(${target} STATIC ${sources})
  # One include root for every library: includes name their folder from the source root
  # ("engine/io/UDataReader.h"), so an include says whose header it is.
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  target_compile_options(${target} PRIVATE ${QM_WARNINGS})
endfunction()

# qm_library_units(<out> <library> <folder> ...): the library's units (*.cpp) that lie in the
# folders (given from the source root, their subfolders not included), read from the library
# itself, so a list built from them takes in every unit a folder gains.
function(qm_library_units out library)
  get_target_property(sources ${library} SOURCES)
  set(units)
  foreach(src IN LISTS sources)
    get_filename_component(folder "${src}" DIRECTORY)
    foreach(wanted IN LISTS ARGN)
      if(folder STREQUAL "${PROJECT_SOURCE_DIR}/${wanted}" AND src MATCHES "\\.cpp$")
        list(APPEND units "${src}")
      endif()
    endforeach()
  endforeach()
  set(${out} ${units} PARENT_SCOPE)
endfunction()

# qm_add_tests(LIBS ... [ENV ...]): every tst_<unit>.cpp of the folder becomes its own
# program and CTest test; GUI tests run offscreen so CI needs no display.
function(qm_add_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV;SOURCES" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
  get_filename_component(group "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  foreach(src IN LISTS tests)
    get_filename_component(name "${src}" NAME_WE)
    set(target "${group}_${name}")
    add_executable(${target} "${src}" ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_LIBS})
    target_compile_options(${target} PRIVATE ${QM_WARNINGS})
    # Only the tests that name their folders get them: a path in every test's defines would
    # keep a compiler cache from serving two checkouts of one tree.
    file(READ "${src}" text)
    string(FIND "${text}" "QM_TEST_" uses_dirs)
    if(uses_dirs GREATER -1)
      target_compile_definitions(${target} PRIVATE
        QM_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        QM_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}"
      TIMEOUT 300)
  endforeach()
endfunction()

# The Oracle provider and the client-library double are built once more with AddressSanitizer
# and UBSan, and the tests that run them run again against those builds. Only these units are
# built twice, so CI gets the sanitizers without a second build of everything
# (QUILLMERE_SANITIZE does that).
option(QUILLMERE_OCI_SANITIZE "Also run the Oracle tests under AddressSanitizer and UBSan" ON)
set(QM_OCI_SANITIZE OFF)
if(QUILLMERE_OCI_SANITIZE AND NOT QUILLMERE_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(QM_OCI_SANITIZE ON)
  set(QM_OCI_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
endif()

# qm_add_sanitized_oci_tests(SOURCES tst_<name>.cpp ... [LIBS ...] [ENV ...] [DEPENDS ...]): each
# test once more as oci_sanitized_<name>, linked with the sanitized provider and run against the
# sanitized double. The sanitizers' reports of the test and of the programs it starts (which
# inherit its environment) go to a folder of the test's own, and any report fails it
# (cmake/RunSanitizedTest.cmake).
function(qm_add_sanitized_oci_tests)
  if(NOT QM_OCI_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV;DEPENDS" ${ARGN})
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(name "${src}" NAME_WE)
    set(target oci_sanitized_${name})
    add_executable(${target} "${CMAKE_CURRENT_SOURCE_DIR}/${src}"
                   "${PROJECT_SOURCE_DIR}/tests/support/TSanitizedTestOptions.cpp")
    target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_LIBS} qm_dac_oracle_sanitized qm_dac qm_foundation)
    target_compile_options(${target} PRIVATE ${QM_WARNINGS} ${QM_OCI_SANITIZE_FLAGS})
    target_link_options(${target} PRIVATE ${QM_OCI_SANITIZE_FLAGS})
    add_dependencies(${target} qm_ocidouble_sanitized ${ARG_DEPENDS})
    set(reports "${CMAKE_CURRENT_BINARY_DIR}/${target}.reports")
    add_test(NAME ${target}
             COMMAND ${CMAKE_COMMAND} "-DTEST=$<TARGET_FILE:${target}>" "-DREPORTS=${reports}"
                     -P "${PROJECT_SOURCE_DIR}/cmake/RunSanitizedTest.cmake")
    set(report_options "halt_on_error=1:log_path=${reports}/report")
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUILLMERE_OCI_LIBRARY=$<TARGET_FILE:qm_ocidouble_sanitized>;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:${report_options};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/doubles/oci/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:${report_options};${ARG_ENV}"
      # The sanitizers slow a process test of the program several times over; on a loaded
      # machine that alone passes the plain tests' limit.
      TIMEOUT 600)
  endforeach()
endfunction()

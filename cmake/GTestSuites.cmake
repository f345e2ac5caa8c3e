# Run by CTest before the tests (see mareldon_add_tests): lists a GoogleTest program's
# tests and writes one CTest test a suite, which runs that suite's tests in one process.
# A process a test spent most of the sanitizer run starting up, loading the GL driver
# and faulting in fresh memory, again and again.
#
#   mareldon_add_suite_tests(EXECUTABLE exe WORKING_DIR dir CTEST_FILE file
#                            ENVIRONMENT A=1 B=2 [SERIAL])

# A suite's tests keep the time each test had alone.
set(MARELDON_SECONDS_A_TEST 600)

function(mareldon_add_suite_tests)
  cmake_parse_arguments(ARG "SERIAL" "EXECUTABLE;WORKING_DIR;CTEST_FILE" "ENVIRONMENT" ${ARGN})
  execute_process(
    COMMAND "${ARG_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${ARG_WORKING_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Cannot list the tests of ${ARG_EXECUTABLE} (${result}):\n${listing}\n${errors}")
  endif()

  # "Suite." (a typed or parameterised one followed by "  # ...") opens a suite, "  Name"
  # (maybe with "  # GetParam() = ...") is one of its tests.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  set(suite)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      if(suite MATCHES "^DISABLED_")
        set(suite)
      endif()
    elseif(suite AND line MATCHES "^  ([^ #][^ ]*)")
      if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
        if(NOT DEFINED count_${suite})
          list(APPEND suites "${suite}")
          set(count_${suite} 0)
        endif()
        math(EXPR count_${suite} "${count_${suite}} + 1")
      endif()
    endif()
  endforeach()

  set(script "")
  foreach(suite IN LISTS suites)
    set(count ${count_${suite}})
    math(EXPR timeout "${count} * ${MARELDON_SECONDS_A_TEST}")
    # Larger suites start first: COST orders a run that has no timings yet.
    set(properties "ENVIRONMENT [==[${ARG_ENVIRONMENT}]==] COST ${count} TIMEOUT ${timeout}")
    if(count EQUAL 1)
      # A lone test that skipped itself shows as skipped; in a larger suite, a skip
      # among passes and failures cannot be told from the output alone.
      string(APPEND properties " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\] 1 test]==]")
    endif()
    if(ARG_SERIAL)
      string(APPEND properties " RESOURCE_LOCK e2e RUN_SERIAL TRUE")
    endif()
    string(APPEND script
           "add_test([==[${suite}]==] [==[${ARG_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${suite}]==] PROPERTIES ${properties} WORKING_DIRECTORY [==[${ARG_WORKING_DIR}]==])\n")
  endforeach()
  file(WRITE "${ARG_CTEST_FILE}" "${script}")
endfunction()

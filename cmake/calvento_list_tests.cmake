# Run by the build after a test program is linked: lists its tests and
# writes a CTest entry for every few tests of a suite, each entry running
# its share of the suite in one process (GoogleTest's sharding), so that a
# test pays the program's start once a few tests, not once a test.
#
# Expects: PROGRAM, CTEST_FILE, TESTS_AN_ENTRY, ENVIRONMENT (a list, ","
# in place of ";"), LEAVE_OUT (a GoogleTest filter of tests left to the
# caller, may be empty), ALONE (suites with an entry a test, "," between).
cmake_policy(VERSION 3.25)
set(filter)
if(LEAVE_OUT)
  set(filter "--gtest_filter=-${LEAVE_OUT}")
endif()
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests ${filter}
  OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${PROGRAM} did not list its tests (${result}):\n${listed}\n${errors}")
endif()

# A suite's line ends in "." (a comment may follow); its tests' lines start
# with two blanks. Texts of parameters may hold ";", which CMake's lists split.
string(REPLACE ";" "," listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()

string(REPLACE "," ";" environment "${ENVIRONMENT}")
string(REPLACE "," ";" alone "${ALONE}")
set(out "")
foreach(suite IN LISTS suites)
  set(tests_an_entry ${TESTS_AN_ENTRY})
  if(suite IN_LIST alone)
    set(tests_an_entry 1)
  endif()
  math(EXPR shares "(${count_${suite}} + ${tests_an_entry} - 1) / ${tests_an_entry}")
  if(shares EQUAL 0)
    continue()
  endif()
  math(EXPR last "${shares} - 1")
  foreach(share RANGE ${last})
    if(shares EQUAL 1)
      set(name "${suite}")
      set(env "${environment}")
    else()
      set(name "${suite}/share_${share}_of_${shares}")
      set(env "${environment};GTEST_TOTAL_SHARDS=${shares};GTEST_SHARD_INDEX=${share}")
    endif()
    string(APPEND out "add_test([=[${name}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${name}]=] PROPERTIES ENVIRONMENT [=[${env}]=] SKIP_RETURN_CODE 77)\n")
  endforeach()
endforeach()
file(WRITE "${CTEST_FILE}" "${out}")

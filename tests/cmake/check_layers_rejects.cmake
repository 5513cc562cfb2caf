# Runs the layer check on layering_fixture, a tree that breaks every rule, and passes only if the
# check fails and reports exactly the problems of expected_problems.txt: each FILE:LINE listed
# there and no other, and every other line of it somewhere in the output.
#
#   cmake -DCHECKER=cmake/check_layers.cmake -DFIXTURE=tests/cmake/layering_fixture -P THIS

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} -DLAYER_MAP=${FIXTURE}/layers.cmake -P ${CHECKER}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(APPEND output "\n${errors}")
message("${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "The check let a tree through that breaks the layers")
endif()

string(REGEX MATCHALL "\n[^ \n:]+:[0-9]+:" matches "\n${output}")
set(reported "")
foreach(match IN LISTS matches)
  string(REGEX REPLACE "^\n(.*):$" "\\1" location "${match}")
  list(APPEND reported "${location}")
endforeach()

file(STRINGS ${FIXTURE}/expected_problems.txt expected)
set(failures "")
set(expected_locations "")
foreach(line IN LISTS expected)
  if(line MATCHES "^[^ :]+:[0-9]+$")
    list(APPEND expected_locations "${line}")
    if(NOT line IN_LIST reported)
      list(APPEND failures "not reported: ${line}")
    endif()
  else()
    string(FIND "${output}" "${line}" at)
    if(at EQUAL -1)
      list(APPEND failures "missing from the output: ${line}")
    endif()
  endif()
endforeach()
foreach(location IN LISTS reported)
  if(NOT location IN_LIST expected_locations)
    list(APPEND failures "reported but allowed: ${location}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The check's report differs from expected_problems.txt:\n  ${text}")
endif()

# The benchmark smoke test's temporary folder: ACTION=reset makes it empty,
# ACTION=check fails unless it exists and holds nothing.
if(ACTION STREQUAL "reset")
  file(REMOVE_RECURSE "${FOLDER}")
  file(MAKE_DIRECTORY "${FOLDER}")
  return()
endif()
if(NOT IS_DIRECTORY "${FOLDER}")
  message(FATAL_ERROR "${FOLDER} is missing")
endif()
file(GLOB left "${FOLDER}/*" "${FOLDER}/.*")
if(left)
  message(FATAL_ERROR "left behind in ${FOLDER}: ${left}")
endif()

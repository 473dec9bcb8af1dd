# One helper per kind of target, so every folder is declared the same way.

set(CALVENTO_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# The platform library builds the precompiled Qt headers; every other target reuses them.
function(calvento_use_pch name)
  if(name STREQUAL "calvento_platform")
    target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/qt_pch.h)
  else()
    target_precompile_headers(${name} REUSE_FROM calvento_platform)
  endif()
endfunction()

# A subsystem library: every .cpp/.h in the calling folder (recursively).
function(calvento_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${CALVENTO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  calvento_use_pch(${name})
endfunction()

# A GoogleTest executable made of every *_test.cpp in the calling folder,
# registered with CTest one case at a time.
function(calvento_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${CALVENTO_WARNINGS})
  target_link_libraries(${name} PRIVATE calvento_test_support ${ARG_LIBS})
  calvento_use_pch(${name})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CALVENTO_DB_SQL_DIR=${CMAKE_SOURCE_DIR}/db")
endfunction()

# One helper per kind of target, so every folder is declared the same way.

set(CALVENTO_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# Qt's hygiene switches for our own code: no silent conversion of a char
# array of unknown encoding into a QString (literals still work), no Q_FOREACH,
# no deprecated API, QStringBuilder for text concatenation.
# QT_DISABLE_DEPRECATED_UP_TO is the name from Qt 6.5 on; earlier releases
# read QT_DISABLE_DEPRECATED_BEFORE.
set(CALVENTO_QT_DEFINES
  QT_RESTRICTED_CAST_FROM_ASCII
  QT_NO_FOREACH
  QT_DISABLE_DEPRECATED_UP_TO=0x060400
  QT_DISABLE_DEPRECATED_BEFORE=0x060400
  QT_USE_QSTRINGBUILDER)

# Tests keep plain char literals in their case tables, so they take the
# switches that do not concern text.
set(CALVENTO_QT_TEST_DEFINES
  QT_NO_FOREACH
  QT_DISABLE_DEPRECATED_UP_TO=0x060400
  QT_DISABLE_DEPRECATED_BEFORE=0x060400)

# Warnings and hygiene defines of every target of our own. The tests' own
# code is optimised less than the program's: it only drives the libraries,
# which keep the program's level, and a test file compiles in about two
# thirds of the time at -O1 (the precompiled header is built at the same
# level). A Debug build keeps its -O0.
function(calvento_target_hygiene name)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  target_compile_options(${name} PRIVATE ${CALVENTO_WARNINGS})
  if(ARG_TEST)
    target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
    target_compile_definitions(${name} PRIVATE ${CALVENTO_QT_TEST_DEFINES})
  else()
    target_compile_definitions(${name} PRIVATE ${CALVENTO_QT_DEFINES})
  endif()
endfunction()

# Three precompiled headers: the database layer builds the one without
# widgets (a library that must build without Qt Widgets cannot use the
# other), the UI layer the one with them, the test support the one with the
# tests' defines. Every other target reuses one of them. Each is named by
# its include path, not its full path: the header CMake writes for it then
# reads the same in a clone in any folder, which the compiler cache needs to
# find it (and every file built over it) again.
function(calvento_use_pch name kind)
  if(name STREQUAL "calvento_platform_db")
    set(header <qt_pch_core.h>)
  elseif(name STREQUAL "calvento_platform_ui" OR name STREQUAL "calvento_test_support")
    set(header <qt_pch.h>)
  elseif(kind STREQUAL "TEST")
    target_precompile_headers(${name} REUSE_FROM calvento_test_support)
    return()
  elseif(kind STREQUAL "CORE")
    target_precompile_headers(${name} REUSE_FROM calvento_platform_db)
    return()
  else()
    target_precompile_headers(${name} REUSE_FROM calvento_platform_ui)
    return()
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake)
  target_precompile_headers(${name} PRIVATE ${header})
endfunction()

# A window's file: named after its form (frm_*, fm_*), the module's window
# registration (*_windows.*), or anything under a widgets/ folder.
set(CALVENTO_WINDOW_FILE_REGEX "(^|/)(frm_[^/]*|fm_[^/]*|[^/]*_windows\\.(cpp|h))$|/widgets/")

# The sources of the calling folder (recursively, or of DIRS below it):
# ALL of them, only the SERVICES (every file that is no window file) or only
# the WINDOWS.
function(calvento_collect_sources out_var)
  cmake_parse_arguments(ARG "SERVICES;WINDOWS" "" "DIRS" ${ARGN})
  set(patterns)
  if(ARG_DIRS)
    foreach(dir IN LISTS ARG_DIRS)
      list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    endforeach()
  else()
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  if(ARG_SERVICES)
    list(FILTER sources EXCLUDE REGEX "${CALVENTO_WINDOW_FILE_REGEX}")
  elseif(ARG_WINDOWS)
    list(FILTER sources INCLUDE REGEX "${CALVENTO_WINDOW_FILE_REGEX}")
  endif()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# A service file must stay free of the user interface: it may not include the
# dialog service or anything else of the platform's UI layer, nor a header of
# Qt Widgets. Checked when the build is configured, so such an include fails
# the build with the file named.
function(calvento_forbid_ui_includes)
  foreach(source IN LISTS ARGN)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "\"platform/ui/|\"platform/widgets/|/widgets/|<QtWidgets|<Q(Widget|Dialog|MessageBox|Application|AbstractButton|PushButton|Label|LineEdit|ComboBox|TreeWidget|TableWidget|TableView|TreeView|ListWidget|MainWindow|Menu|Action|ToolBar|Splitter|Frame|CheckBox|RadioButton|SpinBox|TextEdit|PlainTextEdit|FileDialog|InputDialog|Layout|BoxLayout|GridLayout|FormLayout|StatusBar|TabWidget|GroupBox|HeaderView|Style)>")
        file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${source})
        message(FATAL_ERROR "${where}: a service may not include the user interface (${line})")
      endif()
    endforeach()
  endforeach()
endfunction()

# A library of our own. DEPS are linked PUBLIC (what its headers expose),
# PRIVATE_DEPS only for its own sources. SERVICES/WINDOWS/DIRS choose the
# sources as calvento_collect_sources does; SERVICES libraries are checked for
# UI includes and use the precompiled header without widgets, as do libraries
# marked CORE.
function(calvento_add_library name)
  cmake_parse_arguments(ARG "SERVICES;WINDOWS;CORE" "" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(select)
  if(ARG_SERVICES)
    set(select SERVICES)
  elseif(ARG_WINDOWS)
    set(select WINDOWS)
  endif()
  if(ARG_DIRS)
    calvento_collect_sources(sources ${select} DIRS ${ARG_DIRS})
  else()
    calvento_collect_sources(sources ${select})
  endif()
  if(ARG_SERVICES)
    calvento_forbid_ui_includes(${sources})
  endif()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  calvento_target_hygiene(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(ARG_SERVICES OR ARG_CORE)
    calvento_use_pch(${name} CORE)
  else()
    calvento_use_pch(${name} WIDGETS)
  endif()
endfunction()

# Files compiled eight to a unit, each unit a file that includes them.
# CMake's own unity build names them by their absolute paths, which made
# every unit miss the compiler cache in a clone in another folder; a unit
# here names its files by their paths from the unit, the same in any clone.
function(calvento_units_of_eight out name)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}_units)
  set(sources ${ARGN})
  list(LENGTH sources total)
  math(EXPR last "${total} - 1")
  set(units)
  foreach(first RANGE 0 ${last} 8)
    list(SUBLIST sources ${first} 8 batch)
    set(text)
    foreach(source IN LISTS batch)
      file(RELATIVE_PATH path ${folder} ${source})
      string(APPEND text "#include \"${path}\"\n")
    endforeach()
    list(LENGTH units index)
    set(unit ${folder}/unit_${index}.cpp)
    # Written only when it changes, so a configure rebuilds no unit.
    file(CONFIGURE OUTPUT ${unit} CONTENT "${text}" @ONLY)
    list(APPEND units ${unit})
  endforeach()
  set(${out} ${units} PARENT_SCOPE)
endfunction()

# A GoogleTest executable made of every *_test.cpp in the calling folder,
# registered with CTest a few tests of a suite an entry (the build lists
# them, cmake/calvento_list_tests.cmake), each entry one process; a suite
# named in ALONE (its tests are long, on a server above all) has an entry a
# test; those LEAVE_OUT names, a GoogleTest filter, are registered otherwise
# by the caller.
set(CALVENTO_TESTS_AN_ENTRY 4)
# What every test entry runs with.
set(CALVENTO_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CALVENTO_DB_SQL_DIR=${CMAKE_SOURCE_DIR}/db")
function(calvento_add_test name)
  cmake_parse_arguments(ARG "" "LEAVE_OUT" "LIBS;ALONE" ${ARGN})
  list(JOIN ARG_ALONE "," alone)
  list(JOIN CALVENTO_TEST_ENVIRONMENT "," environment)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # A test file's compile is mostly the headers and GoogleTest's templates
  # every file repeats: eight files compiled as one take about a third of
  # the time they take one by one.
  # (Compiled so, a file's fixtures in its anonymous namespace sit in what
  # GCC takes for an included file, and it would warn of each test's base.)
  calvento_units_of_eight(units ${name} ${sources})
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  add_executable(${name} ${units} ${sources})
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  calvento_target_hygiene(${name} TEST)
  target_link_libraries(${name} PRIVATE calvento_test_support ${ARG_LIBS})
  calvento_use_pch(${name} TEST)
  set(entries ${CMAKE_CURRENT_BINARY_DIR}/${name}_entries.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DCTEST_FILE=${entries}
      -DTESTS_AN_ENTRY=${CALVENTO_TESTS_AN_ENTRY}
      "-DENVIRONMENT=${environment}"
      "-DLEAVE_OUT=${ARG_LEAVE_OUT}" "-DALONE=${alone}" -P ${CMAKE_SOURCE_DIR}/cmake/calvento_list_tests.cmake
    BYPRODUCTS ${entries}
    VERBATIM)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include} "if(EXISTS \"${entries}\")\n  include(\"${entries}\")\nelse()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# A module the program opens itself on first use, built beside the program
# from the sources of DIRS. It links only the Qt libraries of DEPS, never a
# library of our own (it would get its own copies of their globals), and an
# unresolved name fails its link rather than its loading.
function(calvento_add_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  calvento_collect_sources(sources DIRS ${ARG_DIRS})
  add_library(${name} MODULE ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  calvento_target_hygiene(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE LINKER:--no-undefined)
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# What every library of windows may use: the whole platform and Qt's widgets
# and printing (charts come from the chart module).
set(CALVENTO_WINDOW_DEPS calvento_platform Qt6::Gui Qt6::Widgets Qt6::PrintSupport)

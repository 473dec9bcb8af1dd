# The soname of a library found through pkg-config (PREFIX as given to
# pkg_check_modules, NAME the library's -l name), read from the library file
# itself, so that code opening it at run time asks for exactly the version it
# was built against; a library without one fails the configuration.
function(calvento_library_soname out_var prefix name)
  set(file)
  foreach(candidate IN LISTS ${prefix}_LINK_LIBRARIES)
    get_filename_component(base ${candidate} NAME)
    if(base MATCHES "^lib${name}\\.so")
      set(file ${candidate})
      break()
    endif()
  endforeach()
  if(NOT file)
    message(FATAL_ERROR "lib${name}: the shared library was not found (${${prefix}_LINK_LIBRARIES})")
  endif()
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file}
    OUTPUT_VARIABLE headers RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT headers MATCHES "SONAME[ \t]+([^ \t\r\n]+)")
    message(FATAL_ERROR "${file}: no soname could be read")
  endif()
  set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

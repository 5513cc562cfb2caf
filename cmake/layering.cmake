# Makes the layers part of the build. cmake/check_layers.cmake holds the rules; this file hands
# it the library targets as CMakeLists declare them, runs it once at configure time, and adds a
# build step that reruns it whenever a source file changes. Every library waits for that step,
# so an include across the layers stops the build before anything compiles.

include(${CMAKE_CURRENT_LIST_DIR}/layer_exceptions.cmake)

# Call after every library has been declared.
function(curbside_check_layers)
  set(script ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake)
  set(map ${PROJECT_BINARY_DIR}/layering/layers.cmake)
  set(stamp ${PROJECT_BINARY_DIR}/layering/checked.stamp)
  get_property(libraries GLOBAL PROPERTY CURBSIDE_LIBRARIES)

  set(text "# Written by cmake/layering.cmake: the libraries, their folders and dependencies.\n")
  string(APPEND text "set(LAYER_ROOT \"${PROJECT_SOURCE_DIR}\")\n")
  string(APPEND text "set(LAYER_LIBRARIES ${libraries})\n")
  set(tops "")
  foreach(library IN LISTS libraries)
    get_target_property(dir ${library} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    string(REGEX REPLACE "/.*" "" top "${dir}")
    list(APPEND tops ${top})
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${library} LINK_LIBRARIES)
    endif()
    set(deps "")
    foreach(link IN LISTS links)
      if(link IN_LIST libraries)
        list(APPEND deps ${link})
      endif()
    endforeach()
    string(APPEND text "set(LAYER_DIR_${library} \"${dir}\")\n")
    string(APPEND text "set(LAYER_DEPS_${library} ${deps})\n")
  endforeach()
  string(APPEND text "set(LAYER_EXCEPTIONS\n")
  foreach(edge IN LISTS CURBSIDE_LAYER_EXCEPTIONS)
    string(APPEND text "    \"${edge}\"\n")
  endforeach()
  string(APPEND text ")\n")
  file(CONFIGURE OUTPUT ${map} CONTENT "${text}" @ONLY)

  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYER_MAP=${map} -P ${script}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The includes listed above break the layers")
  endif()

  list(REMOVE_DUPLICATES tops)
  set(globs "")
  foreach(top IN LISTS tops)
    foreach(ext h hpp cpp cc inl)
      list(APPEND globs ${PROJECT_SOURCE_DIR}/${top}/*.${ext})
    endforeach()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${CMAKE_COMMAND} -DLAYER_MAP=${map} -DLAYER_STAMP=${stamp} -P ${script}
                     DEPENDS ${script} ${map} ${sources}
                     COMMENT "Checking the includes against the layers"
                     VERBATIM)
  add_custom_target(check_layers ALL DEPENDS ${stamp})
  foreach(library IN LISTS libraries)
    add_dependencies(${library} check_layers)
  endforeach()
  set(CURBSIDE_LAYER_MAP ${map} PARENT_SCOPE)
endfunction()

# Checks every include of the game's sources against its layers; run as a script:
#
#   cmake -DLAYER_MAP=FILE [-DLAYER_STAMP=FILE] -P cmake/check_layers.cmake
#
# LAYER_MAP is a CMake file that sets (cmake/layering.cmake writes it from the library targets):
#   LAYER_ROOT          the folder the includes are rooted at
#   LAYER_LIBRARIES     the library targets
#   LAYER_DIR_<lib>     the folder of a library, relative to LAYER_ROOT
#   LAYER_DEPS_<lib>    the libraries it links to directly
#   LAYER_EXCEPTIONS    "FILE -> HEADER" edges let through for now
#
# An include passes when three rules agree:
#   1. the layers: engine <- kits <- game <- scenes <- app, and platform <- app, where platform may
#      include only the engine (the table below is the only place that says so);
#   2. the libraries: a file includes only headers of its own library and of those it depends on,
#      directly or not, so the order inside the engine, the game and the kits is whatever their
#      CMakeLists declare;
#   3. the third-party headers: Bullet only in engine/physics and kits/vehicle, SDL and GL only
#      in platform/sdl and platform/web, Emscripten's only in platform/web.
# Beside the includes, the layers under the game speak none of its words (rule 4): the engine
# names no seat or driving control (the vehicle kit owns them), and the platform reads no
# animator parameter or surface by a name of its own, so it draws what the scene says.
# Every offending edge is printed as FILE:LINE: REASON (a dependency cycle as MAP: REASON); the
# script fails when there is any.
# LAYER_STAMP is touched after a clean pass, so the build reruns the check only on changes.

cmake_minimum_required(VERSION 3.25)

# What each top-level folder may include (itself included).
set(may_include_engine engine)
set(may_include_kits engine kits)
set(may_include_game engine kits game)
set(may_include_scenes engine kits game scenes)
set(may_include_platform engine platform)
set(may_include_app engine kits game scenes platform app)
set(layers engine kits game scenes platform app)

# Third-party headers that only some folders may include: a name, the include paths (regular
# expression) and the folders.
set(third_parties bullet sdl_gl browser)
set(third_party_name_bullet "Bullet")
set(third_party_paths_bullet "^(btBullet[A-Za-z]*\\.h|Bullet[A-Za-z]*/|LinearMath/|bullet/)")
set(third_party_folders_bullet engine/physics kits/vehicle)
set(third_party_name_sdl_gl "SDL or GL")
set(third_party_paths_sdl_gl "^(SDL[^/]*\\.h|SDL2/|epoxy/|GL/|GLES[0-9]*/|EGL/|KHR/)")
set(third_party_folders_sdl_gl platform/sdl platform/web)
set(third_party_name_browser "Emscripten")
set(third_party_paths_browser "^emscripten[./]")
set(third_party_folders_browser platform/web)

# Words some folders may not use: a name, the folders and a regular expression.
set(word_rules driving looks)
set(word_rule_name_driving "the engine names no seat or driving control (kits/vehicle owns them)")
set(word_rule_folders_driving engine)
set(word_rule_regex_driving "[Ss]eat|[A-Za-z]Drive|[Ss]teer")
set(word_rule_name_looks
    "the platform reads no animator parameter or surface by a name of its own (the scene says)")
set(word_rule_folders_looks platform)
set(word_rule_regex_looks
    "(getBool|hasBool|setBool|getFloat|setFloat|parameter)\\(\"|\"(windows|road|sidewalk|grass|DoorOpen|walk|run)\"")

if(NOT LAYER_MAP)
  message(FATAL_ERROR "usage: cmake -DLAYER_MAP=FILE [-DLAYER_STAMP=FILE] -P check_layers.cmake")
endif()
include(${LAYER_MAP})

set(problems 0)
macro(report text)
  message("${text}")
  math(EXPR problems "${problems} + 1")
endmacro()

# Each library's folder and everything it depends on, directly or not.
foreach(lib IN LISTS LAYER_LIBRARIES)
  set(reach_${lib} "")
  set(todo ${LAYER_DEPS_${lib}})
  while(todo)
    list(POP_FRONT todo dep)
    if(NOT dep IN_LIST reach_${lib})
      list(APPEND reach_${lib} ${dep})
      list(APPEND todo ${LAYER_DEPS_${dep}})
    endif()
  endwhile()
  if(lib IN_LIST reach_${lib})
    report("${LAYER_MAP}: ${lib} depends on itself through ${LAYER_DEPS_${lib}}")
  endif()
endforeach()

# owner(PATH OUT): the library whose folder holds PATH (the deepest such folder), or empty.
function(owner path out)
  if(DEFINED owner_of_${path})
    set(${out} "${owner_of_${path}}" PARENT_SCOPE)
    return()
  endif()
  set(best "")
  set(best_length 0)
  foreach(lib IN LISTS LAYER_LIBRARIES)
    set(dir "${LAYER_DIR_${lib}}/")
    string(LENGTH "${dir}" length)
    if(length GREATER best_length)
      string(SUBSTRING "${path}" 0 ${length} head)
      if(head STREQUAL dir)
        set(best ${lib})
        set(best_length ${length})
      endif()
    endif()
  endforeach()
  set(owner_of_${path} "${best}" PARENT_SCOPE)
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The top-level folders the libraries live in; anything else (tests, benchmarks) is not checked.
set(checked_layers "")
foreach(lib IN LISTS LAYER_LIBRARIES)
  string(REGEX REPLACE "/.*" "" top "${LAYER_DIR_${lib}}")
  if(top IN_LIST layers AND NOT top IN_LIST checked_layers)
    list(APPEND checked_layers ${top})
  endif()
endforeach()

set(globs "")
foreach(top IN LISTS checked_layers)
  foreach(ext h hpp cpp cc inl)
    list(APPEND globs "${LAYER_ROOT}/${top}/*.${ext}")
  endforeach()
endforeach()
file(GLOB_RECURSE files RELATIVE "${LAYER_ROOT}" ${globs})
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "Layers: no sources under ${LAYER_ROOT} for ${LAYER_LIBRARIES}")
endif()
set(includes_checked 0)

set(exceptions_seen "")
set(include_regex "(^|\n)[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"\n]*)[>\"]")

foreach(file IN LISTS files)
  owner("${file}" from)
  string(REGEX REPLACE "/.*" "" from_layer "${file}")
  if(NOT from)
    report("${file}:1: is in no library's folder, so nothing says what it may include")
    continue()
  endif()
  file(READ "${LAYER_ROOT}/${file}" rest)
  foreach(rule IN LISTS word_rules)
    foreach(folder IN LISTS word_rule_folders_${rule})
      string(FIND "${file}" "${folder}/" prefix)
      if(prefix EQUAL 0)
        string(REGEX MATCH "${word_rule_regex_${rule}}" word "${rest}")
        if(word)
          string(FIND "${rest}" "${word}" at)
          string(SUBSTRING "${rest}" 0 ${at} before)
          string(REGEX REPLACE "[^\n]+" "" newlines "${before}")
          string(LENGTH "${newlines}" count)
          math(EXPR word_line "${count} + 1")
          report("${file}:${word_line}: ${word_rule_name_${rule}}: ${word}")
        endif()
      endif()
    endforeach()
  endforeach()
  set(line 1)
  while(TRUE)
    string(REGEX MATCH "${include_regex}" found "${rest}")
    if(NOT found)
      break()
    endif()
    set(line_start "${CMAKE_MATCH_1}")
    set(bracket "${CMAKE_MATCH_2}")
    set(header "${CMAKE_MATCH_3}")
    string(FIND "${rest}" "${found}" at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(APPEND before "${line_start}")
    string(REGEX REPLACE "[^\n]+" "" newlines "${before}")
    string(LENGTH "${newlines}" count)
    math(EXPR line "${line} + ${count}")
    string(LENGTH "${found}" length)
    math(EXPR next "${at} + ${length}")
    string(SUBSTRING "${rest}" ${next} -1 rest)

    string(REGEX REPLACE "/.*" "" to_layer "${header}")
    math(EXPR includes_checked "${includes_checked} + 1")
    set(where "${file}:${line}")
    if(to_layer IN_LIST checked_layers)
      set(edge "${file} -> ${header}")
      if(edge IN_LIST LAYER_EXCEPTIONS)
        list(APPEND exceptions_seen "${edge}")
        continue()
      endif()
      owner("${header}" to)
      if(NOT to_layer IN_LIST may_include_${from_layer})
        report("${where}: ${from_layer} may not include ${to_layer}: ${header}")
      elseif(NOT to)
        report("${where}: ${header} is in no library's folder")
      elseif(NOT to STREQUAL from AND NOT to IN_LIST reach_${from})
        report("${where}: ${from} does not depend on ${to}: ${header}")
      endif()
    elseif(bracket STREQUAL "\"")
      report("${where}: include \"${header}\" is not rooted at the repository")
    else()
      foreach(party IN LISTS third_parties)
        if(header MATCHES "${third_party_paths_${party}}")
          set(allowed FALSE)
          foreach(folder IN LISTS third_party_folders_${party})
            string(FIND "${file}" "${folder}/" prefix)
            if(prefix EQUAL 0)
              set(allowed TRUE)
            endif()
          endforeach()
          if(NOT allowed)
            list(JOIN third_party_folders_${party} " and " folders)
            report("${where}: only ${folders} include ${third_party_name_${party}}: ${header}")
          endif()
        endif()
      endforeach()
    endif()
  endwhile()
endforeach()

list(LENGTH files files_checked)
message(STATUS "Layers: ${includes_checked} includes in ${files_checked} files checked")
foreach(edge IN LISTS LAYER_EXCEPTIONS)
  if(edge IN_LIST exceptions_seen)
    message(STATUS "Layers: known exception, still to go: ${edge}")
  else()
    message("Layers: warning: the exception \"${edge}\" matches no include any more; delete it")
  endif()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "${problems} problems with the layers (docs/architecture.md, Layers)")
endif()
if(LAYER_STAMP)
  file(TOUCH "${LAYER_STAMP}")
endif()

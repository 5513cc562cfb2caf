# The web build's libraries, under the same target names as the desktop's, so that no
# CMakeLists below says which build it is in. scripts/web-build.sh builds SDL2, FreeType,
# SDL2_ttf, SDL2_mixer, Bullet and SQLite from Debian's source packages with Emscripten and
# passes their install folders; the header-only libraries (glm, nlohmann JSON, CLI11) are
# Debian's own headers.
set(CURBSIDE_WEB_PREFIXES "" CACHE STRING "Install folders of the libraries built for the web")
if(NOT CURBSIDE_WEB_PREFIXES)
  message(FATAL_ERROR "the web build takes its libraries from scripts/web-build.sh")
endif()

# curbside_web_library(TARGET LIBRARY... [INCLUDE subfolder] [LINK targets...])
function(curbside_web_library target)
  cmake_parse_arguments(ARG "" "INCLUDE" "LIBS;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  foreach(lib IN LISTS ARG_LIBS)
    find_library(found_${lib} NAMES ${lib} PATHS ${CURBSIDE_WEB_PREFIXES} PATH_SUFFIXES lib
                 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    target_link_libraries(${target} INTERFACE ${found_${lib}})
  endforeach()
  foreach(prefix IN LISTS CURBSIDE_WEB_PREFIXES)
    if(EXISTS ${prefix}/include/${ARG_INCLUDE})
      target_include_directories(${target} SYSTEM INTERFACE ${prefix}/include/${ARG_INCLUDE})
    endif()
  endforeach()
  target_link_libraries(${target} INTERFACE ${ARG_LINK})
endfunction()

curbside_web_library(SDL2::SDL2 LIBS SDL2 INCLUDE SDL2)
curbside_web_library(freetype LIBS freetype INCLUDE freetype2)
curbside_web_library(SDL2_ttf::SDL2_ttf LIBS SDL2_ttf INCLUDE SDL2 LINK SDL2::SDL2 freetype)
curbside_web_library(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer INCLUDE SDL2 LINK SDL2::SDL2)
curbside_web_library(SQLite::SQLite3 LIBS sqlite3)
curbside_web_library(bullet LIBS BulletDynamics BulletCollision LinearMath)
set(BULLET_LIBRARIES bullet)
foreach(prefix IN LISTS CURBSIDE_WEB_PREFIXES)
  if(EXISTS ${prefix}/include/bullet/btBulletCollisionCommon.h)
    set(BULLET_INCLUDE_DIRS ${prefix}/include/bullet)
  endif()
endforeach()

# No threads in this build (the ad networks run their jobs on the main loop), so nothing to link.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Debian's header-only libraries, through a folder of links: /usr/include itself would put the
# desktop's C library before Emscripten's.
set(host_headers ${PROJECT_BINARY_DIR}/host-headers)
foreach(name glm nlohmann CLI)
  if(NOT EXISTS ${host_headers}/${name})
    file(MAKE_DIRECTORY ${host_headers})
    file(CREATE_LINK /usr/include/${name} ${host_headers}/${name} SYMBOLIC)
  endif()
endforeach()
foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${host_headers})
endforeach()

# What Emscripten 3.1.6 lacks: <coroutine> (its libc++ has only the experimental one) and
# libepoxy (WebGL 2 is GLES 3.0, whose functions SDL's context gives directly).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/platform/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)

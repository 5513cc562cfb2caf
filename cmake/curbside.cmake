# Project-wide compile settings and the helper that declares one library per folder.

set(CURBSIDE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion -Wimplicit-fallthrough
    # g++ 12 reports std::string concatenation at -O2 as overlapping memcpy (GCC bug 105329).
    # GCC's flag only: clang, and the clang tools reading compile_commands.json, reject it.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
if(CURBSIDE_WERROR)
  list(APPEND CURBSIDE_WARNINGS -Werror)
endif()

if(CURBSIDE_SANITIZE AND CURBSIDE_THREAD_SANITIZER)
  message(FATAL_ERROR "the address and thread sanitizers cannot be combined: pick one preset")
endif()
if(CURBSIDE_SANITIZE)
  # float-cast-overflow is not part of GCC's "undefined": a double too large for a float is.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
if(CURBSIDE_THREAD_SANITIZER)
  # -O1, as the thread sanitizer's documentation advises: unoptimised, it runs far slower.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1)
  add_link_options(-fsanitize=thread)
endif()

# curbside_library(NAME [SOURCES...] [DEPENDS targets...] [PRIVATE_DEPENDS targets...])
# Every folder is one library; includes are rooted at the repository. A folder of headers alone
# (no SOURCES) is an interface library, so that it still has a place in the layers.
function(curbside_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${CURBSIDE_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY CURBSIDE_LIBRARIES ${name})
endfunction()

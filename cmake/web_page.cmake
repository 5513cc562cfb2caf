# The web build's page, in CURBSIDE_WEB_SITE (build/web): index.html (web/shell.html),
# curbside.js and curbside.wasm (the game), curbside.data (the fonts, preloaded at the paths the
# desktop reads them from). Everything there is served as static files.
set(CURBSIDE_WEB_SITE ${PROJECT_BINARY_DIR}/site CACHE PATH "Folder of the web page")
set(web ${PROJECT_SOURCE_DIR}/platform/web)
set(fonts /usr/share/fonts/truetype/dejavu)
set_target_properties(curbside PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CURBSIDE_WEB_SITE} SUFFIX ".js")
# CLI11 reports a bad argument by throwing: the command line is the one file that catches.
set_source_files_properties(${PROJECT_SOURCE_DIR}/app/command_line.cpp PROPERTIES
                            COMPILE_OPTIONS "-sDISABLE_EXCEPTION_CATCHING=0")
target_link_options(curbside PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sDISABLE_EXCEPTION_CATCHING=0
  -sEXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency']
  -lidbfs.js "SHELL:--js-library ${web}/browser_library.js" "SHELL:--pre-js ${web}/browser_page.js"
  "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
set_property(TARGET curbside APPEND PROPERTY LINK_DEPENDS ${web}/browser_library.js ${web}/browser_page.js)
add_custom_command(OUTPUT ${CURBSIDE_WEB_SITE}/index.html
                   COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/shell.html
                           ${CURBSIDE_WEB_SITE}/index.html
                   DEPENDS ${PROJECT_SOURCE_DIR}/web/shell.html
                   VERBATIM)
add_custom_target(web_page ALL DEPENDS ${CURBSIDE_WEB_SITE}/index.html)

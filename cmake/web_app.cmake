# The browser build of the executable: strike-isles.js, .wasm and .data (the packed assets),
# loaded by app/web/index.html. Included from app/CMakeLists.txt.
set(web_page ${PROJECT_SOURCE_DIR}/app/web/index.html)
set(web_storage ${PROJECT_SOURCE_DIR}/engine/platform/web/storage.js)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(strike-isles PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:-sEXPORTED_RUNTIME_METHODS=[FS,callMain]"
  # SDL's audio resumes the page's audio context on the first touch or key (a file: the names
  # start with '$', which the build tools would take for variables).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_BINARY_DIR}/library-funcs.json
  -sMINIFY_HTML=0
  "SHELL:--pre-js ${web_storage}"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@${STRIKE_RUNTIME_SOURCE_ASSETS}"
  "SHELL:--preload-file ${STRIKE_GENERATED_ASSETS}@${STRIKE_RUNTIME_GENERATED_ASSETS}"
  "SHELL:--exclude-file *.tmp" "SHELL:--exclude-file *.stamp")
set_property(TARGET strike-isles APPEND PROPERTY LINK_DEPENDS ${web_storage})
# Function names in the .wasm make a crash in the page name where it happened, at 2.5 times the
# download (tools/build-web --names).
option(STRIKE_WEB_FUNCTION_NAMES "Keep function names in the .wasm" OFF)
if(STRIKE_WEB_FUNCTION_NAMES)
  target_link_options(strike-isles PRIVATE --profiling-funcs)
endif()
# The page goes beside the program.
add_custom_command(TARGET strike-isles POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_page} $<TARGET_FILE_DIR:strike-isles>/index.html)

# tellwick_windows_resources(TARGET DESCRIPTION [ICON]): gives a Windows program
# its version resource (from the project version), its application manifest
# and, with ICON, the program icon (data/tellwick.ico, 16 to 256 pixels).
function(tellwick_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(R "ICON" "" "" ${ARGN})
  set(TELLWICK_RC_NAME ${target})
  set(TELLWICK_RC_DESCRIPTION "${description}")
  set(TELLWICK_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  set(TELLWICK_RC_ICON "")
  if(R_ICON)
    set(TELLWICK_RC_ICON "1 ICON \"${PROJECT_SOURCE_DIR}/data/tellwick.ico\"")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/program.manifest.in ${TELLWICK_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  # windres does not see the manifest and the icon as inputs of the resource file.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${TELLWICK_RC_MANIFEST};${PROJECT_SOURCE_DIR}/data/tellwick.ico")
endfunction()

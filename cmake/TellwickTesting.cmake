# tellwick_add_test(NAME SOURCES ... LIBS ... [DISPLAY xvfb|offscreen] [PULSEAUDIO] [DESKTOP_BUS] [ENV ...] [TIMEOUT s] [ARGS ...])
# One self-contained test executable, registered with CTest, with the shared
# test helpers of tests/support on its include path; ARGS go to the executable.
#   DISPLAY offscreen (default): widgets on Qt's offscreen platform.
#   DISPLAY xvfb: the test runs under its own real X server (tests/tools/with-xvfb).
#   PULSEAUDIO: and with a sound server of its own (tests/tools/with-pulseaudio).
#   DESKTOP_BUS: and a session bus with an accessibility bus (tests/tools/with-desktop-bus).
function(tellwick_add_test name)
  cmake_parse_arguments(T "PULSEAUDIO;DESKTOP_BUS" "DISPLAY;TIMEOUT" "SOURCES;LIBS;ENV;ARGS" ${ARGN})
  if(NOT T_DISPLAY)
    set(T_DISPLAY offscreen)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set(wrappers)
  if(T_DISPLAY STREQUAL "xvfb")
    list(APPEND wrappers ${PROJECT_SOURCE_DIR}/tests/tools/with-xvfb)
    set(env "${T_ENV}")
  else()
    set(env "QT_QPA_PLATFORM=offscreen;${T_ENV}")
  endif()
  if(T_PULSEAUDIO)
    list(APPEND wrappers ${PROJECT_SOURCE_DIR}/tests/tools/with-pulseaudio)
  endif()
  if(T_DESKTOP_BUS)
    list(APPEND wrappers ${PROJECT_SOURCE_DIR}/tests/tools/with-desktop-bus)
  endif()
  add_test(NAME ${name} COMMAND ${wrappers} $<TARGET_FILE:${name}> ${T_ARGS})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()

# tellwick_program_test(NAME [PULSEAUDIO] [DESKTOP_BUS]): the shell test NAME.sh
# beside the calling CMakeLists drives the real Tellwick under a real X server of
# its own, with a sound server and a session bus of its own when asked.
function(tellwick_program_test name)
  cmake_parse_arguments(T "PULSEAUDIO;DESKTOP_BUS" "" "" ${ARGN})
  set(tools ${PROJECT_SOURCE_DIR}/tests/tools)
  set(wrappers ${tools}/with-xvfb)
  if(T_PULSEAUDIO)
    list(APPEND wrappers ${tools}/with-pulseaudio)
  endif()
  if(T_DESKTOP_BUS)
    list(APPEND wrappers ${tools}/with-desktop-bus)
  endif()
  add_test(NAME ${name} COMMAND ${wrappers} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.sh $<TARGET_FILE:Tellwick>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

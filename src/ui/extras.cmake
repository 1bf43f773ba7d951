# The credits window and the Help menu's document commands, linked into Tellwick.
if(WIN32)
  set(DESKTOP_OPEN_BACKEND ${CMAKE_CURRENT_LIST_DIR}/DesktopOpenWin32.cpp)
else()
  set(DESKTOP_OPEN_BACKEND ${CMAKE_CURRENT_LIST_DIR}/DesktopOpenUnix.cpp)
endif()
add_library(tellwick_ui_extras STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Form3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CreditsText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpCommands.cpp
  ${DESKTOP_OPEN_BACKEND})
target_include_directories(tellwick_ui_extras PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tellwick_ui_extras PUBLIC Qt6::Widgets Qt6::Gui)

# cmake -DSOURCE_DIR=<data> -DAPP_DIR=<program folder> -P LayOutProgramFolder.cmake
file(MAKE_DIRECTORY "${APP_DIR}/Readme (Html)")
file(COPY_FILE "${SOURCE_DIR}/Readme.txt" "${APP_DIR}/Readme.txt" ONLY_IF_DIFFERENT)
file(COPY_FILE "${SOURCE_DIR}/Readme (Html)/index.htm" "${APP_DIR}/Readme (Html)/index.htm"
     ONLY_IF_DIFFERENT)
file(COPY_FILE "${SOURCE_DIR}/tellwick.png" "${APP_DIR}/tellwick.png" ONLY_IF_DIFFERENT)

if(NOT EXISTS "${APP_DIR}/Default.voi")
  file(COPY_FILE "${SOURCE_DIR}/Default.voi" "${APP_DIR}/Default.voi")
endif()
if(NOT EXISTS "${APP_DIR}/First Run.dat" AND NOT EXISTS "${APP_DIR}/Recent.dat")
  file(COPY_FILE "${SOURCE_DIR}/First Run.dat" "${APP_DIR}/First Run.dat")
endif()

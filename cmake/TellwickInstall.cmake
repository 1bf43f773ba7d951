# Installing Tellwick as a Linux program, and its Debian package (scripts/package).
#
# The program folder, <prefix>/lib/tellwick, holds what Tellwick and Pradlow
# find beside themselves: both programs, Default.voi, the first-run marker, the
# guide and the icon. It is read-only once installed, so the user's files go to
# the per-user folder (src/history/DataFolder.h). <prefix>/bin links to the two
# programs; the desktop entry, the icons, the metainfo and the man pages go where
# the desktop and man look for them.
include(GNUInstallDirs)

set(TELLWICK_INSTALL_PROGRAM_DIR "lib/tellwick" CACHE STRING "The program folder, below the installation prefix")
set(TELLWICK_PACKAGE_CONTACT "Tellwick developers <tellwick@tellwick.org>" CACHE STRING
    "The maintainer named by the Debian package")
set(programDir ${TELLWICK_INSTALL_PROGRAM_DIR})
set(dataDir ${PROJECT_SOURCE_DIR}/data)
set(linuxDir ${dataDir}/linux)
set(appId org.tellwick.Tellwick)

install(TARGETS Tellwick Pradlow RUNTIME DESTINATION ${programDir})
install(FILES ${dataDir}/Default.voi "${dataDir}/First Run.dat" ${dataDir}/Readme.txt ${dataDir}/tellwick.png
        DESTINATION ${programDir})
install(FILES "${dataDir}/Readme (Html)/index.htm" DESTINATION "${programDir}/Readme (Html)")

# bin/tellwick and bin/pradlow: relative links, so that the tree can move.
file(RELATIVE_PATH binToProgram /${CMAKE_INSTALL_BINDIR} /${programDir})
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  foreach(pair tellwick:Tellwick pradlow:Pradlow)
    string(REPLACE \":\" \";\" pair \"\${pair}\")
    list(GET pair 0 link)
    list(GET pair 1 program)
    message(STATUS \"Installing: \${bin}/\${link} -> ${binToProgram}/\${program}\")
    file(CREATE_LINK \"${binToProgram}/\${program}\" \"\${bin}/\${link}\" SYMBOLIC)
  endforeach()")

install(FILES ${linuxDir}/${appId}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${linuxDir}/${appId}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${dataDir}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Man pages and the package's changelog are installed compressed, as Debian has them.
set(compressed)
foreach(source ${linuxDir}/tellwick.1 ${linuxDir}/pradlow.1 ${linuxDir}/changelog)
  get_filename_component(name ${source} NAME)
  set(gz ${CMAKE_BINARY_DIR}/installed/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/installed
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${source} ${gz}
    DEPENDS ${source} VERBATIM)
  list(APPEND compressed ${gz})
endforeach()
add_custom_target(tellwick_compressed_docs ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/installed/tellwick.1.gz ${CMAKE_BINARY_DIR}/installed/pradlow.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${linuxDir}/copyright ${CMAKE_BINARY_DIR}/installed/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tellwick)

# The Debian package. Its library dependencies come from dpkg-shlibdeps; the
# one named by hand is data that no library link shows: the acoustic model.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tellwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TELLWICK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drive games and other programs by voice")
set(CPACK_PACKAGE_DESCRIPTION "Tellwick types keystrokes into the program you are using when you say a word.
You keep voice files of profiles, one for each game or program, each with a
list of spoken words; every word carries a line of keystrokes. Speech is
recognised on this computer (PocketSphinx, US English).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "pocketsphinx-en-us")
# The spoken reply speaks through speech-dispatcher; without them its menu item says there is no engine.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-speech-speechd-plugin, speech-dispatcher-espeak-ng")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)

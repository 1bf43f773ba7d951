# flite's core with its CMU lexicon and US English text functions: Debian's
# flite1-dev on Linux, the static Windows build in the cross-compile's prefix.
# Defines the target Flite::Flite.
find_path(FLITE_INCLUDE_DIR flite/flite.h)
find_library(FLITE_LIBRARY flite)
find_library(FLITE_CMULEX_LIBRARY flite_cmulex)
find_library(FLITE_USENGLISH_LIBRARY flite_usenglish)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Flite REQUIRED_VARS FLITE_INCLUDE_DIR FLITE_LIBRARY FLITE_CMULEX_LIBRARY
  FLITE_USENGLISH_LIBRARY)

if(Flite_FOUND AND NOT TARGET Flite::Flite)
  add_library(Flite::Flite INTERFACE IMPORTED GLOBAL)
  set_target_properties(Flite::Flite PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FLITE_INCLUDE_DIR}")
  # The lexicon and the text functions use the core, so it comes last for static libraries.
  target_link_libraries(Flite::Flite INTERFACE ${FLITE_CMULEX_LIBRARY} ${FLITE_USENGLISH_LIBRARY} ${FLITE_LIBRARY})
  if(NOT WIN32)
    target_link_libraries(Flite::Flite INTERFACE m)
  endif()
endif()

# The Debian package, made by `cpack` from the install rules (scripts/package does it all).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lettora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_CONTACT "Corvane <${LETTORA_MAKER_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Corvane <${LETTORA_MAKER_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline word puzzle game with a wheel of letters")
set(CPACK_PACKAGE_DESCRIPTION
    "Spell words from a wheel of three to eight letters to fill a small crossword.
Other real words the wheel can spell count as bonus words and earn coins,
which buy hints.

Lettora has a campaign of 5,000 levels in five difficulty bands, a daily
puzzle that is the same for everyone on the same date, and unlimited
generated puzzles, with achievements, statistics, accessibility settings,
sound and music. It never uses the network; the save stays in the user's
data folder, also when the package is removed.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LETTORA_MAKER_URL})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Libraries the programs link come from dpkg-shlibdeps; what Qt and Qt Multimedia load at run
# time is named here: the window-system and WebP image plugins and GStreamer's sound plugins.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
# Wayland sessions run it natively with this; without it Qt uses XWayland. The flite plugin is
# the offline voice that "Hear it" and reading words aloud use; without any speech plugin the
# game runs and simply offers no speech. The speech-dispatcher plugin is only a fallback the
# game takes when flite is missing, and it needs a running speech-dispatcher to say anything,
# so it is merely suggested.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-speech-flite-plugin")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-speech-speechd-plugin")

include(CPack)

# Install rules and the Debian package.
#
#   cmake --install <build> --prefix /usr         the program under <prefix>/lib/tamblix/
#   cpack --config <build>/CPackConfig.cmake      the .deb (DEB generator, prefix /usr)
#
# The program reads its pictures from its own folder, so the executable lives in its program
# folder with the stand-in decoder library, and <prefix>/bin/tamblix links to it. The pictures
# are the same on every architecture: they lie under <prefix>/share/tamblix/ and the program
# folder links to them there.

set(TAMBLIX_PROGRAM_DIR lib/tamblix)
set(TAMBLIX_PICTURE_DIR share/tamblix)
set(TAMBLIX_DOC_DIR share/doc/tamblix)
set(_tamblix_install_staging ${CMAKE_BINARY_DIR}/install-staging)
file(MAKE_DIRECTORY ${_tamblix_install_staging})

install(TARGETS tamblix RUNTIME DESTINATION ${TAMBLIX_PROGRAM_DIR})
# A stripped install (cpack, cmake --install --strip) drops the compiler's notes as well, as
# Debian's own stripping does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAMBLIX_PROGRAM_DIR}/tamblix\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")

install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/image ${CMAKE_SOURCE_DIR}/assets/Imgs
        DESTINATION ${TAMBLIX_PICTURE_DIR})
foreach(_folder image Imgs)
  install(CODE "file(CREATE_LINK ../../${TAMBLIX_PICTURE_DIR}/${_folder}
                     \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAMBLIX_PROGRAM_DIR}/${_folder}\" SYMBOLIC)")
endforeach()

# The decoder library lies outside the program; only its presence is checked, so an empty file
# stands in for it, as in the build folder.
file(TOUCH ${_tamblix_install_staging}/Sorvenna.dll)
install(FILES ${_tamblix_install_staging}/Sorvenna.dll DESTINATION ${TAMBLIX_PROGRAM_DIR})

# A relative link keeps the installed tree relocatable (an extracted package runs in place);
# the link is installed as a link.
file(CREATE_LINK ../${TAMBLIX_PROGRAM_DIR}/tamblix ${_tamblix_install_staging}/tamblix SYMBOLIC)
install(FILES ${_tamblix_install_staging}/tamblix DESTINATION bin)

# ---- the desktop: entry, icons, software-centre metadata ----
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tamblix.desktop DESTINATION share/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor DESTINATION share/icons)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/tamblix.png
        DESTINATION share/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/tamblix.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/example.tamblix.Tamblix.metainfo.xml
        DESTINATION share/metainfo)

# ---- documents: copyright, changelog, manual page, lintian's explained tags ----
# Compressed as Debian's tools do: the most, and without the file's name and time.
set(_tamblix_packaging_sources ${CMAKE_SOURCE_DIR}/packaging/changelog
                               ${CMAKE_SOURCE_DIR}/packaging/tamblix.1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_tamblix_packaging_sources})
execute_process(COMMAND gzip -9nc INPUT_FILE ${CMAKE_SOURCE_DIR}/packaging/changelog
                OUTPUT_FILE ${_tamblix_install_staging}/changelog.Debian.gz COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9nc INPUT_FILE ${CMAKE_SOURCE_DIR}/packaging/tamblix.1
                OUTPUT_FILE ${_tamblix_install_staging}/tamblix.1.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${_tamblix_install_staging}/changelog.Debian.gz
        DESTINATION ${TAMBLIX_DOC_DIR})
install(FILES ${_tamblix_install_staging}/tamblix.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
        RENAME tamblix)

# ---- Debian package ----
# The version's Debian revision comes from the latest changelog entry, whose upstream part must
# be the project's version.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog _tamblix_changelog_entry LIMIT_COUNT 1)
if(NOT _tamblix_changelog_entry MATCHES "^tamblix \\(([^)-]+)-([^)]+)\\)")
  message(FATAL_ERROR "packaging/changelog does not start with an entry 'tamblix (VERSION-REVISION)'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's latest entry is for ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamblix)
set(CPACK_PACKAGE_VENDOR "Tamblix developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "music-arrangement client with a Chinese interface")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tamblix (智能编曲客户端) presents itself as an intelligent music-arrangement"
  "assistant. One skinned main window leads through seven steps: a music style;"
  "tempo, beat and key; a dry vocal recorded from the microphone or imported; a"
  "sound source; mixing options; the generated arrangement with a staged progress"
  "display; and its export.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_NAME tamblix)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tamblix developers <dev@tamblix.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, but needed: the interface texts are Chinese and need the CJK faces, and the texts
# Qt draws itself (file dialogs, the plain message box) need Qt's Chinese translation; PulseAudio
# and libcanberra are opened when the first capture or message beep needs them, libxcb when the
# program first asks the X server itself.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n, libpulse0, libcanberra0, libxcb1")
# The message beeps' sounds; without the theme they are silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sound-theme-freedesktop")
include(CPack)

# Install rules and the Debian package.
#
#   cmake --install <build> --prefix /usr         the program under <prefix>/lib/tamblix/
#   cpack --config <build>/CPackConfig.cmake      the .deb (DEB generator, prefix /usr)
#
# The program reads its pictures from its own folder, so the executable lives in its program
# folder (image/, Imgs/, the stand-in decoder library) and <prefix>/bin/tamblix links to it.

set(TAMBLIX_PROGRAM_DIR lib/tamblix)

install(TARGETS tamblix RUNTIME DESTINATION ${TAMBLIX_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/image ${CMAKE_SOURCE_DIR}/assets/Imgs
        DESTINATION ${TAMBLIX_PROGRAM_DIR})

# The decoder library lies outside the program; only its presence is checked, so an empty file
# stands in for it, as in the build folder.
set(_tamblix_install_staging ${CMAKE_BINARY_DIR}/install-staging)
file(MAKE_DIRECTORY ${_tamblix_install_staging})
file(TOUCH ${_tamblix_install_staging}/Sorvenna.dll)
install(FILES ${_tamblix_install_staging}/Sorvenna.dll DESTINATION ${TAMBLIX_PROGRAM_DIR})

# A relative link keeps the installed tree relocatable (an extracted package runs in place);
# the link is installed as a link.
file(CREATE_LINK ../${TAMBLIX_PROGRAM_DIR}/tamblix ${_tamblix_install_staging}/tamblix SYMBOLIC)
install(FILES ${_tamblix_install_staging}/tamblix DESTINATION bin)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/tamblix.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/tamblix.png
        DESTINATION share/icons/hicolor/256x256/apps)

# ---- Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamblix)
set(CPACK_PACKAGE_VENDOR "Tamblix developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tamblix 智能编曲客户端 - song arrangement client")
set(CPACK_PACKAGE_DESCRIPTION "Music-arrangement client with a Chinese interface: a step-by-step workflow from\nstyle, tempo and key settings and a recorded or imported dry vocal to a generated\narrangement and its export.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_NAME tamblix)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tamblix developers <dev@tamblix.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, but needed: the interface texts are Chinese and need the CJK faces, and the texts
# Qt draws itself (file dialogs, edit-box menus) need Qt's Chinese translation; PulseAudio and
# libcanberra are opened when the first capture or message beep needs them, libxcb when the
# program first asks the X server itself.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n, libpulse0, libcanberra0, libxcb1")
include(CPack)

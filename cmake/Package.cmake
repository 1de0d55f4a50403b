# The Debian package: cpack -G DEB in a build configured with the install prefix /usr
# (scripts/package.sh does both). Run-time libraries are found by dpkg-shlibdeps; the
# fonts and the sound theme the program asks for by name are added by hand, since no
# library link reveals them; so are Qt's translations, which the program loads for the user's
# language.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kiptest)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "KipKip TEST project")
set(CPACK_PACKAGE_CONTACT "KipKip TEST project <maintainers@kiptest.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kiptest.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SQLite and libcanberra are loaded when first used, so the package tools do not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsqlite3-0, libcanberra0, fonts-ipafont-gothic, fonts-ipafont-mincho, sound-theme-freedesktop, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The control file's description: the synopsis, then the extended text (CPack indents it).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "timed four-choice quiz with result logs and a question file editor
KipKip TEST runs timed four-choice tests from Japanese question files. Load
a question file, choose how many questions a round sets, and answer each
question before its countdown runs out. Every answer is judged at once in
colour and with a sound; mistakes go into result logs that can be saved as
text files. A built-in editor writes and maintains question files (*.kqb),
which the desktop opens with the program.")

# Directories the staging install creates: the same modes whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# What Debian asks of every package's documentation folder: the copyright file and the
# package's change log, compressed reproducibly (no name or time stamp in the header).
set(KIPTEST_DEB_CHANGELOG "${CMAKE_BINARY_DIR}/changelog.Debian.gz")
add_custom_command(OUTPUT "${KIPTEST_DEB_CHANGELOG}"
  COMMAND "${GZIP_EXECUTABLE}" -9 -n -c "${CMAKE_SOURCE_DIR}/resources/debian/changelog" > "${KIPTEST_DEB_CHANGELOG}"
  DEPENDS "${CMAKE_SOURCE_DIR}/resources/debian/changelog"
  VERBATIM)
add_custom_target(kiptest_deb_changelog ALL DEPENDS "${KIPTEST_DEB_CHANGELOG}")
install(FILES "${CMAKE_SOURCE_DIR}/resources/debian/copyright" "${KIPTEST_DEB_CHANGELOG}"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")

include(CPack)

# Installs the program's data beside the executable's install rule: the sounds, the help file
# and the sample question files into <datadir>/kiptest (where Application::DataDirs looks,
# as ../share/kiptest from the executable and as the configured install datadir), plus what
# the desktop reads: the desktop entry, the question file type and its icon, the AppStream
# metadata, the application icons, the manual page and the font aliases.
set(KIPTEST_RESOURCES "${CMAKE_SOURCE_DIR}/resources")
# The desktop entry's and the AppStream component's id.
set(KIPTEST_APP_ID "org.example.kiptest")

install(FILES
  "${KIPTEST_RESOURCES}/seikai.wav"
  "${KIPTEST_RESOURCES}/gotou.wav"
  "${KIPTEST_RESOURCES}/kiptest.hlp"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/kiptest")

install(DIRECTORY "${KIPTEST_RESOURCES}/samples/"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/kiptest/samples"
  FILES_MATCHING PATTERN "*.kqb")

install(FILES "${KIPTEST_RESOURCES}/${KIPTEST_APP_ID}.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${KIPTEST_RESOURCES}/metainfo/${KIPTEST_APP_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
# The question file type (*.kqb); the desktop entry names it in MimeType, so file managers
# offer the program for these files.
install(FILES "${KIPTEST_RESOURCES}/mime/kiptest.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages")

foreach(size 32 48 64 128)
  install(FILES "${KIPTEST_RESOURCES}/icons/kiptest-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
    RENAME kiptest.png)
  install(FILES "${KIPTEST_RESOURCES}/icons/application-x-kiptest-questions-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes"
    RENAME application-x-kiptest-questions.png)
endforeach()

# The manual page, compressed as man expects it on a system install.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(KIPTEST_MANPAGE "${CMAKE_BINARY_DIR}/kiptest.1.gz")
add_custom_command(OUTPUT "${KIPTEST_MANPAGE}"
  COMMAND "${GZIP_EXECUTABLE}" -9 -n -c "${KIPTEST_RESOURCES}/man/kiptest.1" > "${KIPTEST_MANPAGE}"
  DEPENDS "${KIPTEST_RESOURCES}/man/kiptest.1"
  VERBATIM)
add_custom_target(kiptest_manpage ALL DEPENDS "${KIPTEST_MANPAGE}")
install(FILES "${KIPTEST_MANPAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# Available, not enabled: a system-wide install links it into /etc/fonts/conf.d. The program
# maps the four faces itself as well, so it does not depend on this file.
install(FILES "${KIPTEST_RESOURCES}/fonts/60-kiptest-msfonts.conf"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/fontconfig/conf.avail")

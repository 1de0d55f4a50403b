# Installs the program's data beside the executable's install rule: the sounds, the help file
# and the sample question files into <datadir>/kiptest (where Application::DataDirs looks,
# as ../share/kiptest from the executable and as the configured install datadir), plus the
# desktop entry, the icons and the font aliases where the desktop looks for them.
set(KIPTEST_RESOURCES "${CMAKE_SOURCE_DIR}/resources")

install(FILES
  "${KIPTEST_RESOURCES}/seikai.wav"
  "${KIPTEST_RESOURCES}/gotou.wav"
  "${KIPTEST_RESOURCES}/kiptest.hlp"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/kiptest")

install(DIRECTORY "${KIPTEST_RESOURCES}/samples/"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/kiptest/samples"
  FILES_MATCHING PATTERN "*.kqb")

install(FILES "${KIPTEST_RESOURCES}/kiptest.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

foreach(size 32 48 64 128)
  install(FILES "${KIPTEST_RESOURCES}/icons/kiptest-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
    RENAME kiptest.png)
endforeach()

# Available, not enabled: a system-wide install links it into /etc/fonts/conf.d. The program
# maps the four faces itself as well, so it does not depend on this file.
install(FILES "${KIPTEST_RESOURCES}/fonts/60-kiptest-msfonts.conf"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/fontconfig/conf.avail")

# The Debian package, built by CPack from the install rules: `make package`.
set(ZANTORIN_MAINTAINER "The Zantorin developers <zantorin@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zantorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zantorin developers")
set(CPACK_PACKAGE_CONTACT ${ZANTORIN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "clock, countdown timer, stopwatch, alarm and modem dialer in one window")
set(CPACK_PACKAGE_DESCRIPTION
    "Zantorin is a small desk utility. One window holds a live clock with the\n\
present time and date, a countdown timer set in days, hours, minutes and\n\
seconds, a stopwatch with a lap display, a daily alarm with a five-minute\n\
snooze, and a dialer that sends a phone number to an AT-command modem on a\n\
serial port, with a list of names and numbers. Dialogs set the system time\n\
and date.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZANTORIN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps adds the libraries whose symbols the program uses. Named here:
# what it may leave out (a library linked but not yet called), the fonts of the
# windows (DejaVu for the message boxes and the help viewer, which otherwise
# fall back to a monospace face), the bell sound and the sound library that
# plays it; and the C library that reads packed relative relocations (DT_RELR), which
# is a version the program needs without a symbol, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6serialport6, libqt6dbus6, libcanberra0, libphonenumber8, fonts-dejavu-core, fonts-liberation, sound-theme-freedesktop, libc6 (>= 2.36), libcap2-bin")
# Wayland sessions run it natively with the toolkit's Wayland platform, and the
# sound library plays through the desktop's sound server rather than ALSA alone.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libcanberra-pulse")

# The wake helper gets its capability when the package is configured; setcap comes from
# libcap2-bin, named above. Removing the package removes the helper and its capability.
set(ZANTORIN_WAKE_HELPER
    ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/zantorin/zantorin-wake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/postinst.in ${CMAKE_BINARY_DIR}/debian/postinst @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

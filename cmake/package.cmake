# The Debian package: `cpack -G DEB` in the build folder (after the build)
# makes romwriter_<version>_<arch>.deb from the install rules.
set(ROMW_MAINTAINER "romwriter developers <romwriter@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME romwriter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ROMW_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "host software for a parallel EPROM, flash and EEPROM programmer board")
set(CPACK_PACKAGE_DESCRIPTION
    "romwriter drives a device programmer board on the I/O ports D0h-DEh: it\n"
    "writes, reads, verifies and erase-checks UV-EPROMs, OTP ROMs and flash\n"
    "memories, and erases and programs EEPROMs. Images are converted between\n"
    "binary, Intel hex (plain, segment and linear address records) and Motorola\n"
    "S-record, with byte-lane alignment for 8-, 16- and 32-bit processors (even/odd\n"
    "pairs, four byte lanes, swapped 16-bit words).\n"
    "\n"
    "Two programs share one core: romwriter, a full-screen program on an 80x25\n"
    "text screen, and romwriter_tty, a line-mode program that is scriptable with\n"
    "command-line options. Without the board they drive a simulated one, which\n"
    "keeps the part in its socket in an image file.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)

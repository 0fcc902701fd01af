# The Debian package (cpack -G DEB, or tools/setup.sh package). Library
# dependencies come from dpkg-shlibdeps; the list below adds what the program
# loads at run time without linking it (the platform plugins, SVG icons, Qt's
# own translations, the icon themes, the GStreamer plug-ins the media player
# needs: without them Qt's GStreamer back end fails on sound).

# The contact of the package (Debian wants a name and an address): the one the
# program's about box gives, and the changelog's.
set(VANTORIM_PACKAGE_MAINTAINER "${VANTORIM_DEVELOPER} <vantorim@belvantic.example>")
set(VANTORIM_DEB_EXTRA_DEPENDS "qt6-qpa-plugins, libqt6svg6, hicolor-icon-theme, adwaita-icon-theme, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good"
  CACHE STRING "Run-time dependencies of the Debian package that dpkg-shlibdeps cannot see")
set(VANTORIM_DEB_RECOMMENDS "qt6-translations-l10n, xdg-utils, bash-completion, gstreamer1.0-libav"
  CACHE STRING "Recommends of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantorim)
set(CPACK_PACKAGE_VENDOR "${VANTORIM_DEVELOPER}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VANTORIM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multi-tool for files and folders with two explorer panes")
# The long description; cpack indents it and marks the empty line as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vantorim Steerhall shows one or two explorer panes above tool pages that
work on the marked items: batch renaming of files and folders with preview
and undo, MP3 and font renaming, attributes and dates, sorting into
folders, folder series and folder trees, duplicate and empty-folder
finding, damaged-JPEG finding and JPEG slimming, file search, file
information (EXIF, IPTC, JFIF, BMP, TrueType) and computer information.
German and English.

vantorim-cli offers the same engines on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTORIM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${VANTORIM_DEB_EXTRA_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${VANTORIM_DEB_RECOMMENDS}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

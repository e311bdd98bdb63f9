# The Debian package, made by CPack from the installation of this build:
#   cpack --config build/default/CPackConfig.cmake -B build/default/package
# One package, korva32, installing into /usr. Its dependencies come from
# dpkg-shlibdeps; what the programs load at run time without linking it (the
# SQLite driver of the station database) is named here. The libraries with a
# SONAME get a shlibs file and the ldconfig trigger.
set(KORVA_PACKAGE_MAINTAINER "KORVA32 maintainers <maintainers@korva32.example>"
  CACHE STRING "Maintainer field of the Debian package")

set(doc ${CMAKE_INSTALL_DATADIR}/doc/korva32)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/share/doc/korva32/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/doc/korva32
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/share/doc/korva32/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(korva_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/share/doc/korva32/changelog.gz)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/share/doc/korva32/changelog.gz DESTINATION ${doc})

file(STRINGS packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^korva32 \\(${PROJECT_VERSION}\\) ")
  message(WARNING "packaging/changelog has no entry for version ${PROJECT_VERSION} at its top")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korva32)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "station program for amateur slow-scan television (SSTV)")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary above is the first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "KORVA32 drives an SSTV converter on a serial port: it selects the
converter's mode (Martin, Scottie, Wraase, black and white), receives
pictures line by line into receive windows and sends pictures from picture
windows. It opens BMP, TIFF, PCX, Photo CD and JPEG pictures and fits them
into the SSTV frame, writes rotated text and the station call sign onto
them, and keeps a small station database.
.
The package also holds korva, the program's picture work on the command
line, korva-converter, a software converter on a pseudo-terminal that
works with SSTV audio files and sound cards (PTT by serial line or
Hamlib), and the picture libraries (DIB, TIFF, PCX,
Photo CD) with their headers and pkg-config files.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The trigger runs ldconfig once for every package that installs libraries.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-odbc")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

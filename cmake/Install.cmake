# What an installation holds, laid out by GNUInstallDirs:
#   bin/                      korva32, korva, korva-converter
#   lib/<arch>/               the picture libraries and the platform library
#                             under their SONAMEs, for other programs too,
#                             with pkg-config files and the headers in
#                             include/korva/
#   lib/<arch>/korva32/       libkorva_jpg.so, which only the programs use
#   share/korva32/            tips, splash and bulb, found by the program
#                             beside its bin folder; translations/ the
#                             English translation
#   share/icons, applications, metainfo, man, doc/korva32
# The programs find both library folders relative to their own place, so any
# prefix works (cmake --install ... --prefix DIR). The presets configure for
# /usr, where the package (cmake/Package.cmake) installs, and GNUInstallDirs
# then gives Debian's lib/<arch>.
include(GNUInstallDirs)

set(KORVA_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/korva32)

foreach(program korva32 korva korva-converter)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES
      INSTALL_RPATH "$ORIGIN/../${KORVA_PRIVATE_LIBDIR};$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(TARGETS korva_platform korva_dib korva_tif korva_pcx korva_pcd
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(TARGETS korva_jpg
  LIBRARY DESTINATION ${KORVA_PRIVATE_LIBDIR} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The libraries' headers speak the platform's types (HDIB, BOOL ...) and
# hand out blocks that the caller frees with GlobalFree, so those three
# platform headers come along, in include/korva/platform/.
install(FILES include/korva/dib.h include/korva/tif.h include/korva/pcx.h include/korva/pcd.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/korva)
install(FILES platform/types.h platform/gdi.h platform/global_memory.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/korva/platform)

# One pkg-config file per library, relative to its own place.
file(RELATIVE_PATH korva_pc_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" korva_pc_prefix "${korva_pc_prefix}")
function(korva_pkg_config library description requires)
  set(PC_NAME ${library})
  set(PC_DESCRIPTION ${description})
  set(PC_REQUIRES ${requires})
  set(PC_PREFIX "\${pcfiledir}/${korva_pc_prefix}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/korva.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${library}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${library}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
korva_pkg_config(korva_platform "KORVA32 platform layer: memory handles, message boxes, palettes" "")
korva_pkg_config(korva_dib "KORVA_DIB: device-independent bitmaps, BMP files, pixel transforms" "korva_platform")
korva_pkg_config(korva_tif "KORVA_TIF: TIFF reader and writer for DIBs" "korva_dib")
korva_pkg_config(korva_pcx "KORVA_PCX: PCX and SCR reader and writer for DIBs" "korva_dib")
korva_pkg_config(korva_pcd "KORVA_PCD: Photo CD reader for DIBs" "korva_platform")

if(TARGET korva_data)
  set(share ${CMAKE_BINARY_DIR}/share)
  install(FILES ${share}/korva32/tips.txt ${share}/korva32/tips.en.txt ${share}/korva32/splash.png
    ${share}/korva32/bulb.png DESTINATION ${CMAKE_INSTALL_DATADIR}/korva32)
  install(DIRECTORY ${share}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
    FILES_MATCHING PATTERN "korva32.*")
  install(FILES data/org.korva32.korva32.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/org.korva32.korva32.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

if(TARGET korva32_translations)
  install(FILES ${CMAKE_BINARY_DIR}/share/korva32/translations/korva32_en.qm DESTINATION ${CMAKE_INSTALL_DATADIR}/korva32/translations)
endif()

if(TARGET korva_man_pages)
  get_target_property(pages korva_man_pages KORVA_PAGES)
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

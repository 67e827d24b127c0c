# What `cmake --install` puts where, every desktop file named by the application id, and
# the Debian package that CPack builds from the same install.
include(GNUInstallDirs)

set(QUARNEL_MAINTAINER "The Quarnel developers <${QUARNEL_CONTACT_EMAIL}>")
set(QUARNEL_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(QUARNEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quarnel)

# The package's copyright file carries the licence from LICENSE, in Debian's layout:
# indented, with a lone "." for each empty line.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${license}")
set(QUARNEL_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${license}" "Permission" licenseStart)
string(SUBSTRING "${license}" ${licenseStart} -1 license)
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
set(QUARNEL_LICENSE_TEXT " ${license}")

# The release this tree builds: the date for the metainfo and the manual page, the time for
# the changelog.
set(QUARNEL_RELEASE_DATE "2026-12-14")
set(QUARNEL_RELEASE_TIME_RFC2822 "Mon, 14 Dec 2026 12:00:00 +0000")

set(resources ${CMAKE_SOURCE_DIR}/resources)
configure_file(${resources}/desktop/Quarnel.desktop.in
    ${QUARNEL_PACKAGING_DIR}/${QUARNEL_APP_ID}.desktop @ONLY)
configure_file(${resources}/metainfo/Quarnel.metainfo.xml.in
    ${QUARNEL_PACKAGING_DIR}/${QUARNEL_APP_ID}.metainfo.xml @ONLY)
configure_file(${resources}/man/quarnel.1.in ${QUARNEL_PACKAGING_DIR}/quarnel.1 @ONLY)
configure_file(${resources}/man/quarnel.zh_CN.1.in ${QUARNEL_PACKAGING_DIR}/zh_CN/quarnel.1
    @ONLY)
configure_file(${resources}/debian/changelog.in ${QUARNEL_PACKAGING_DIR}/changelog @ONLY)
configure_file(${resources}/debian/copyright.in ${QUARNEL_PACKAGING_DIR}/copyright @ONLY)

# Manual pages and changelogs are read compressed; Debian wants them so.
add_custom_command(
    OUTPUT ${QUARNEL_PACKAGING_DIR}/quarnel.1.gz ${QUARNEL_PACKAGING_DIR}/zh_CN/quarnel.1.gz
        ${QUARNEL_PACKAGING_DIR}/changelog.gz
    COMMAND gzip -9 -n -k -f quarnel.1 zh_CN/quarnel.1 changelog
    DEPENDS ${QUARNEL_PACKAGING_DIR}/quarnel.1 ${QUARNEL_PACKAGING_DIR}/zh_CN/quarnel.1
        ${QUARNEL_PACKAGING_DIR}/changelog
    WORKING_DIRECTORY ${QUARNEL_PACKAGING_DIR}
    VERBATIM)
add_custom_target(quarnel_compressed_docs ALL
    DEPENDS ${QUARNEL_PACKAGING_DIR}/quarnel.1.gz ${QUARNEL_PACKAGING_DIR}/zh_CN/quarnel.1.gz
        ${QUARNEL_PACKAGING_DIR}/changelog.gz)

install(TARGETS Quarnel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS quarnel_windows LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quarnel)
install(FILES ${QUARNEL_PACKAGING_DIR}/${QUARNEL_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUARNEL_PACKAGING_DIR}/${QUARNEL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 128 256)
    install(FILES resources/icons/quarnel-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${QUARNEL_APP_ID}.png)
endforeach()
install(FILES resources/icons/quarnel.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${QUARNEL_APP_ID}.svg)
# The page is quarnel(1); the link lets `man Quarnel` find it under the program's own name.
# The Chinese page sits beside it, where man finds it for a Chinese locale.
foreach(language "" zh_CN)
    file(CREATE_LINK quarnel.1.gz ${QUARNEL_PACKAGING_DIR}/${language}/Quarnel.1.gz SYMBOLIC)
    install(FILES ${QUARNEL_PACKAGING_DIR}/${language}/quarnel.1.gz
        ${QUARNEL_PACKAGING_DIR}/${language}/Quarnel.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man1)
endforeach()
install(FILES ${QUARNEL_PACKAGING_DIR}/copyright ${QUARNEL_PACKAGING_DIR}/changelog.gz
    DESTINATION ${QUARNEL_DOC_DIR})

# The Debian package: cpack -G DEB in the build folder (a Release build, hardened).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quarnel developers")
# Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack XML-escapes.
file(READ ${CMAKE_SOURCE_DIR}/resources/debian/description description)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "DedeCMS template tag and SQL statement helper\n${description}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUARNEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from dpkg-shlibdeps; besides them a CJK font for the windows' Song and Hei
# faces, and the Wayland platform plugin (X11's comes with libqt6gui6).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-zenhei | fonts-arphic-uming, qt6-wayland")
# Qt's own terminal texts (the option parser's) in Chinese, Quarnel's own being built in; Qt's
# MySQL driver, loaded only when a site's database is read.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libqt6sql6-mysql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The Debian package for the workstations: cmake --build build --target package writes
# zdlvcpte_<version>_amd64.deb. The programs live in /usr/lib/zdlvcpte with their skins beside them
# (the program looks for Styles/ in its own folder) and are started through links in /usr/bin; what
# a user writes goes to their own data folder, since that folder belongs to root.
set(ZDLV_PROGRAM_FOLDER lib/zdlvcpte)

install(TARGETS ZDLVcpte zdlv-demo RUNTIME DESTINATION ${ZDLV_PROGRAM_FOLDER})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/styles/ DESTINATION ${ZDLV_PROGRAM_FOLDER}/Styles
        FILES_MATCHING PATTERN "*.qss" PATTERN "*.ini")
# The desktop launcher that "Registrar" writes takes the icon found beside the program.
install(FILES ${CMAKE_SOURCE_DIR}/shell/resources/ICONQUORVEL.png DESTINATION ${ZDLV_PROGRAM_FOLDER}
        RENAME ZDLVcpte.png)

set(_links ${CMAKE_BINARY_DIR}/package-links)
file(MAKE_DIRECTORY ${_links})
foreach(program ZDLVcpte zdlv-demo)
  file(CREATE_LINK ../${ZDLV_PROGRAM_FOLDER}/${program} ${_links}/${program} SYMBOLIC)
  install(FILES ${_links}/${program} DESTINATION bin)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/zdlvcpte.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/shell/resources/ICONQUORVEL.png
        DESTINATION share/icons/hicolor/256x256/apps RENAME zdlvcpte.png)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/guia-del-operador.md
        DESTINATION share/doc/zdlvcpte)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/capturas DESTINATION share/doc/zdlvcpte)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zdlvcpte)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ZDLVcpte)
set(CPACK_PACKAGE_CONTACT "ZDLVcpte")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Control Entregas de Comprobantes")
set(CPACK_PACKAGE_DESCRIPTION "Lista los comprobantes de venta pendientes de entrega, marca los \
entregados y los graba, los desmarca e imprime el reporte de control. Trabaja sobre la base SQL Server \
del sistema (ODBC) o sobre un archivo SQLite de demostración (zdlv-demo).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries come from dpkg-shlibdeps. It cannot see what Qt and unixODBC load at run time: the
# window system plugins (without them no window opens) and the SQL Server driver.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc, fonts-dejavu-core")
include(CPack)

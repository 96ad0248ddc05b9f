# ctest: makes the Debian package of the built tree with cpack into WORK_DIR, then reads it back with
# dpkg-deb: the files a workstation needs, and the libraries named by dpkg-shlibdeps.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P CheckPackage.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB -B ${WORK_DIR} --config ${BUILD_DIR}/CPackConfig.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc}):\n${out}")
endif()
file(GLOB debs ${WORK_DIR}/zdlvcpte_*_amd64.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one zdlvcpte_<version>_amd64.deb in ${WORK_DIR}, found: ${debs}\n${out}")
endif()

execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --contents failed")
endif()
set(missing)
foreach(path
    ./usr/lib/zdlvcpte/ZDLVcpte
    ./usr/lib/zdlvcpte/zdlv-demo
    ./usr/lib/zdlvcpte/ZDLVcpte.png
    ./usr/lib/zdlvcpte/Styles/Vista.qss
    ./usr/lib/zdlvcpte/Styles/WinXP.Luna.qss
    ./usr/lib/zdlvcpte/Styles/WinXP.Royale.qss
    ./usr/lib/zdlvcpte/Styles/Office2007.qss
    ./usr/lib/zdlvcpte/Styles/iTunes/Normalitunes.ini
    ./usr/lib/zdlvcpte/Styles/iTunes/Normal.qss
    "./usr/bin/ZDLVcpte -> ../lib/zdlvcpte/ZDLVcpte"
    "./usr/bin/zdlv-demo -> ../lib/zdlvcpte/zdlv-demo"
    ./usr/share/applications/zdlvcpte.desktop
    ./usr/share/icons/hicolor/256x256/apps/zdlvcpte.png
    ./usr/share/doc/zdlvcpte/README.md
    ./usr/share/doc/zdlvcpte/guia-del-operador.md
    ./usr/share/doc/zdlvcpte/capturas/)
  string(FIND "${contents}" " ${path}\n" at)
  if(at EQUAL -1)
    list(APPEND missing "${path}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "the package lacks: ${missing}\ncontents:\n${contents}")
endif()
# Every picture of the guide (docs/capturas) travels with it.
file(GLOB pictures RELATIVE ${SOURCE_DIR}/docs ${SOURCE_DIR}/docs/capturas/*.png)
if(NOT pictures)
  message(FATAL_ERROR "docs/capturas holds no pictures")
endif()
foreach(picture IN LISTS pictures)
  string(FIND "${contents}" " ./usr/share/doc/zdlvcpte/${picture}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${picture}")
  endif()
endforeach()

# The programs run as installed: executable by everybody, the folder not writable but by root.
string(REGEX MATCH "[-rwx]+ root/root +[0-9]+ [^ ]+ [^ ]+ \\./usr/lib/zdlvcpte/ZDLVcpte\n" program "${contents}")
if(NOT program MATCHES "^-rwxr-xr-x")
  message(FATAL_ERROR "ZDLVcpte is not installed as -rwxr-xr-x root/root: '${program}'")
endif()

execute_process(COMMAND dpkg-deb --field ${debs} Package Version Architecture Depends
                OUTPUT_VARIABLE fields RESULT_VARIABLE rc)
string(REGEX MATCH "Depends: [^\n]*" depends "${fields}")
# The libraries the programs link, as dpkg-shlibdeps names them (with their versions).
foreach(library libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libsqlite3-0
                libodbc2)
  if(NOT depends MATCHES "(^|[ ,])${library} \\(>= [^)]+\\)")
    message(FATAL_ERROR "Depends does not name ${library} with its version: ${depends}")
  endif()
endforeach()
if(NOT fields MATCHES "Package: zdlvcpte\n" OR NOT fields MATCHES "Architecture: amd64\n")
  message(FATAL_ERROR "unexpected control fields:\n${fields}")
endif()
message(STATUS "${debs}\n${depends}")

# What `cmake --install` puts under the prefix: the libraries with their
# headers and a CMake package (find_package(Vexlor), targets Vexlor::framework
# and Vexlor::texture), and the demo with its picture.
include(CMakePackageConfigHelpers)

set(VEXLOR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vexlor)

# Installed beside other libraries, the files carry the project's name.
foreach(target platform framework texture)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME vexlor_${target})
endforeach()

install(TARGETS platform framework texture EXPORT VexlorTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vexlor)
list(TRANSFORM VEXLOR_PLATFORM_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/platform/)
install(FILES ${VEXLOR_PLATFORM_HEADERS} ${PROJECT_SOURCE_DIR}/framework/Vexlor.h
        ${PROJECT_SOURCE_DIR}/texture/Teksturowanie.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vexlor COMPONENT development)
install(EXPORT VexlorTargets NAMESPACE Vexlor:: DESTINATION ${VEXLOR_CMAKE_DIR} COMPONENT development)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VexlorConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VexlorConfig.cmake INSTALL_DESTINATION ${VEXLOR_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VexlorConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VexlorConfig.cmake ${PROJECT_BINARY_DIR}/VexlorConfigVersion.cmake
        DESTINATION ${VEXLOR_CMAKE_DIR} COMPONENT development)

# The demo reads its picture from the working directory; the launcher starts
# it where the installed picture lies.
install(TARGETS vexlor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT demo)
install(FILES ${PROJECT_SOURCE_DIR}/demo/tekstura.bmp DESTINATION ${CMAKE_INSTALL_DATADIR}/vexlor COMPONENT demo)
file(RELATIVE_PATH VEXLOR_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_DATADIR})
configure_file(${PROJECT_SOURCE_DIR}/cmake/vexlor-demo.in ${PROJECT_BINARY_DIR}/vexlor-demo @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/vexlor-demo DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT demo)

# A Debian package of all of it: cpack -G DEB in the build tree.
set(CPACK_PACKAGE_NAME vexlor)
set(CPACK_PACKAGE_VENDOR "Vexlor developers")
set(CPACK_PACKAGE_CONTACT "Vexlor developers <dev@vexlor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Interactive OpenGL viewer and a framework for viewers of one's own")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Run-time libraries found by dpkg-shlibdeps; the headers need the -dev packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-dev, libgl-dev, libglu1-mesa-dev, libjpeg62-turbo-dev, cmake")
include(CPack)

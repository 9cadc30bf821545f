# What `cmake --install` puts under the prefix, in components: development
# (the static libraries, or the shared libraries' development names; the
# headers under include/vexlor/, a CMake package with targets
# Vexlor::framework and Vexlor::texture, and vexlor.pc), runtime (the shared
# libraries, in a shared build only) and demo (the program, its launcher and
# picture, the man page and the desktop entry). cmake/Package.cmake makes a
# Debian package of each.
include(CMakePackageConfigHelpers)

set(VEXLOR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vexlor)
set(VEXLOR_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
# Files and folders do not depend on the installing user's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Manual pages and Debian's changelog are shipped compressed; -n keeps the
# name and time out of the archive, so the same sources give the same bytes.
set(VEXLOR_GZ_DIR ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${VEXLOR_GZ_DIR})
function(vexlor_gzip source output)
  execute_process(COMMAND gzip -9n -c ${source} OUTPUT_FILE ${output} COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
vexlor_gzip(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${VEXLOR_GZ_DIR}/changelog.Debian.gz)

# vexlor_package_docs(COMPONENT PACKAGE): each package carries the licence (as
# Debian's copyright file) and the changelog in its own documentation folder.
function(vexlor_package_docs component package)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${VEXLOR_GZ_DIR}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()

# --- development (and runtime) --------------------------------------------
# Shared libraries (BUILD_SHARED_LIBS) are the runtime component, their
# development names (libvexlor_NAME.so) part of development.
set(VEXLOR_LIBRARIES vexlor_platform vexlor_framework vexlor_texture)
get_target_property(VEXLOR_LIBRARY_TYPE vexlor_framework TYPE)
if(VEXLOR_LIBRARY_TYPE STREQUAL SHARED_LIBRARY)
  set(VEXLOR_SHARED ON)
else()
  set(VEXLOR_SHARED OFF)
endif()
install(TARGETS ${VEXLOR_LIBRARIES} EXPORT VexlorTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
set(VEXLOR_RUNTIME_PACKAGE libvexlor-framework${PROJECT_VERSION_MAJOR})
if(VEXLOR_SHARED)
  vexlor_package_docs(runtime ${VEXLOR_RUNTIME_PACKAGE})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/libvexlor.lintian-overrides.in
                 ${VEXLOR_GZ_DIR}/${VEXLOR_RUNTIME_PACKAGE} @ONLY)
  install(FILES ${VEXLOR_GZ_DIR}/${VEXLOR_RUNTIME_PACKAGE}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT runtime)
  # Installed under any prefix, each library finds the others beside it, and
  # the demo finds them from its own folder; the system's folders need no such
  # path, and one starting at $ORIGIN never points anywhere else.
  file(RELATIVE_PATH VEXLOR_LIB_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
  set_target_properties(${VEXLOR_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
  if(TARGET vexlor)
    set_target_properties(vexlor PROPERTIES INSTALL_RPATH "$ORIGIN/${VEXLOR_LIB_FROM_BIN}")
  endif()
endif()

# vexlor_strip_notes(TARGET COMPONENT): a stripped install (`cmake --install
# --strip`, and CPack's) strips executables and shared libraries of their
# symbol tables and debugging sections but keeps the compiler's notes
# (.comment), and leaves static libraries as they are. These lose the notes,
# and static libraries their debugging sections too, keeping the symbols a
# viewer links against.
function(vexlor_strip_notes target component)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL EXECUTABLE)
    set(dir ${CMAKE_INSTALL_BINDIR})
  else()
    set(dir ${CMAKE_INSTALL_LIBDIR})
  endif()
  set(options --remove-section=.comment)
  if(type STREQUAL STATIC_LIBRARY)
    list(PREPEND options --strip-debug)
  endif()
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" ${options}
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dir}/$<TARGET_FILE_NAME:${target}>\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT ${component})
endfunction()
foreach(target IN LISTS VEXLOR_LIBRARIES)
  if(VEXLOR_SHARED)
    vexlor_strip_notes(${target} runtime)
  else()
    vexlor_strip_notes(${target} development)
  endif()
endforeach()
install(EXPORT VexlorTargets NAMESPACE Vexlor:: DESTINATION ${VEXLOR_CMAKE_DIR} COMPONENT development)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VexlorConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VexlorConfig.cmake INSTALL_DESTINATION ${VEXLOR_CMAKE_DIR})
# 1.x promises 1.0's interface; a new major version may break it.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VexlorConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VexlorConfig.cmake ${PROJECT_BINARY_DIR}/VexlorConfigVersion.cmake
        DESTINATION ${VEXLOR_CMAKE_DIR} COMPONENT development)

# Only the install step knows the prefix (--prefix, or /usr when CPack
# installs for a package), so the .pc file finds it from where it lies,
# through pkg-config's ${pcfiledir}: written once here, an install only copies
# it, and installs into several prefixes at once do not meet in the build tree.
function(vexlor_pc_path var dir)
  if(IS_ABSOLUTE "${dir}")
    set(${var} "${dir}" PARENT_SCOPE)
  else()
    set(${var} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
if(IS_ABSOLUTE "${VEXLOR_PKGCONFIG_DIR}")
  set(VEXLOR_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH VEXLOR_PC_UP "/${VEXLOR_PKGCONFIG_DIR}" /)
  string(REGEX REPLACE "/$" "" VEXLOR_PC_UP "${VEXLOR_PC_UP}")
  set(VEXLOR_PC_PREFIX "\${pcfiledir}/${VEXLOR_PC_UP}")
endif()
vexlor_pc_path(VEXLOR_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
vexlor_pc_path(VEXLOR_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
set(VEXLOR_PC_REQUIRES gl glu)
set(VEXLOR_PC_PRIVATE sdl2 x11 libjpeg libpng libwebp libwebpdemux)
if(VEXLOR_SHARED)
  list(JOIN VEXLOR_PC_PRIVATE " " VEXLOR_PC_REQUIRES_PRIVATE)
else()
  list(APPEND VEXLOR_PC_REQUIRES ${VEXLOR_PC_PRIVATE})
  set(VEXLOR_PC_REQUIRES_PRIVATE "")
endif()
list(JOIN VEXLOR_PC_REQUIRES " " VEXLOR_PC_REQUIRES)
configure_file(${PROJECT_SOURCE_DIR}/cmake/vexlor.pc.in ${PROJECT_BINARY_DIR}/vexlor.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vexlor.pc DESTINATION ${VEXLOR_PKGCONFIG_DIR} COMPONENT development)
vexlor_package_docs(development libvexlor-dev)
# The examples, as sources a viewer's author builds against the installed
# package (each folder's CMakeLists.txt finds it), and the reference, where
# the docs target made it.
set(VEXLOR_DEV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/libvexlor-dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/octahedron
        DESTINATION ${VEXLOR_DEV_DOC_DIR}/examples COMPONENT development)
if(TARGET docs)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/docs/html DESTINATION ${VEXLOR_DEV_DOC_DIR} COMPONENT development)
endif()

# --- demo ----------------------------------------------------------------
if(TARGET vexlor)
  # Without an argument the demo reads its picture from the working
  # directory; the launcher starts it where the installed picture lies.
  install(TARGETS vexlor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT demo)
  vexlor_strip_notes(vexlor demo)
  install(FILES ${PROJECT_SOURCE_DIR}/demo/tekstura.bmp DESTINATION ${CMAKE_INSTALL_DATADIR}/vexlor COMPONENT demo)
  file(RELATIVE_PATH VEXLOR_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_DATADIR})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/vexlor-demo.in ${PROJECT_BINARY_DIR}/vexlor-demo @ONLY)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/vexlor-demo DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT demo)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/vexlor.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT demo)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/vexlor.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT demo)
  # The same icon drawn at the hicolor theme's usual sizes, for desktops that
  # take no SVG (made from vexlor.svg with rsvg-convert -w N -h N).
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/vexlor-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vexlor.png COMPONENT demo)
  endforeach()
  # The software centres' entry for the desktop entry above.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/invalid.vexlor.vexlor.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT demo)
  foreach(page vexlor.1 vexlor-demo.1)
    vexlor_gzip(${PROJECT_SOURCE_DIR}/packaging/${page} ${VEXLOR_GZ_DIR}/${page}.gz)
    install(FILES ${VEXLOR_GZ_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT demo)
  endforeach()
  vexlor_package_docs(demo vexlor)
endif()

# CPack writes its set-up for the whole build: only a build of its own gets it.
if(PROJECT_IS_TOP_LEVEL)
  include(${PROJECT_SOURCE_DIR}/cmake/Package.cmake)
endif()

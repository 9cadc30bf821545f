# Debian packages from the install components, made by `cpack -G DEB` in the
# build tree: vexlor (the demo) and libvexlor-dev (the framework to build
# viewers with), and with shared libraries libvexlor-framework1 (the three
# libraries, whose SONAMEs change together, named after the framework's, as
# Debian names a library package). Their documentation files are installed by
# cmake/Install.cmake.
set(CPACK_PACKAGE_NAME vexlor)
set(CPACK_PACKAGE_VENDOR "The Vexlor developers")
set(CPACK_PACKAGE_CONTACT "Vexlor developers <dev@vexlor.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL demo development)
if(VEXLOR_SHARED)
  list(APPEND CPACK_COMPONENTS_ALL runtime)
endif()
# A package's Depends name the packages of the components it needs, at this
# version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Debian revision of this packaging; packaging/debian/changelog names it too.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The first line of a description is the summary, the rest the extended text.
set(CPACK_DEBIAN_DEMO_PACKAGE_NAME vexlor)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_DEMO_PACKAGE_SHLIBDEPS ON)
if(VEXLOR_SHARED)
  set(CPACK_COMPONENT_DEMO_DEPENDS runtime)
  # dpkg-shlibdeps runs in each component's staging folder; the libraries
  # the demo needs lie in the runtime component's, beside it. The package
  # they come from is the runtime dependency above.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "../runtime${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}")
endif()
# SDL opens libGL.so.1, or on X11 first libEGL.so.1, when it makes the OpenGL
# context, at run time, where dpkg-shlibdeps cannot see them; Mesa's drivers
# render where no other OpenGL driver is installed.
# The message box opens SDL_ttf and fontconfig by name the first time it is
# shown, out of dpkg-shlibdeps' sight as well.
# On Wayland, SDL's libdecor draws the window's frame where the compositor
# leaves it to the program (GNOME's, weston) through a plugin it loads
# itself; without one the window has no title bar.
set(VEXLOR_GL_DEPENDS
    "libgl1, libegl1, libgl1-mesa-dri, libsdl2-ttf-2.0-0, libfontconfig1, libdecor-0-plugin-1-cairo | libdecor-0-plugin-1")
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "${VEXLOR_GL_DEPENDS}, fonts-dejavu-core")
set(CPACK_COMPONENT_DEMO_DESCRIPTION "interactive OpenGL viewer of a textured, lit cube
The Vexlor demo shows a spinning cube with a picture on its faces, lit by
up to eight lights. The mouse turns, moves and zooms the scene; keys switch
the lights, fog, blending, antialiasing, texturing and a room box. It shows
the picture given on its command line, or the one it ships with.
.
Its window texts and message boxes are in Polish.")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${VEXLOR_RUNTIME_PACKAGE})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "${VEXLOR_GL_DEPENDS}")
# The ldconfig trigger instead of the maintainer scripts CPack would write
# (packaging/debian/libvexlor.postinst says why); CPack takes them by name.
set(VEXLOR_RUNTIME_CONTROL ${PROJECT_BINARY_DIR}/packaging/runtime-control)
foreach(file postinst postrm triggers)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/libvexlor.${file} ${VEXLOR_RUNTIME_CONTROL}/${file} COPYONLY)
  list(APPEND CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${VEXLOR_RUNTIME_CONTROL}/${file})
endforeach()
# What a package built against these libraries depends on: this release or a
# later 1.x.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The framework's packages share the first paragraph of their description.
set(VEXLOR_FRAMEWORK_ABOUT "Vexlor is a small framework for OpenGL 1.1 viewers on SDL2: a base window
class owns the OpenGL context, the projection, the camera under the mouse,
lighting, fog and an inertial rotation, and a viewer derives from it and
draws its own scene. A texture loader reads BMP, JPEG, PNG and WebP pictures
into RGBA buffers, upright by their EXIF orientation.")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "framework for interactive OpenGL viewers (shared libraries)
${VEXLOR_FRAMEWORK_ABOUT}
.
This package holds the shared libraries viewers built with Vexlor run with.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvexlor-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# What the CMake package and vexlor.pc ask for when a viewer is built.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "libsdl2-dev, libsdl2-ttf-2.0-0, libfontconfig1, libx11-dev, libgl-dev, libopengl-dev, libglu1-mesa-dev | libglu-dev, libjpeg62-turbo-dev | libjpeg-dev, libpng-dev, libwebp-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS "cmake, pkg-config")
if(VEXLOR_SHARED)
  set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
  set(VEXLOR_DEV_LIBRARIES "the shared libraries' development links")
else()
  set(VEXLOR_DEV_LIBRARIES "the static libraries")
endif()
# Up to 1.1 one package called vexlor held these files.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_BREAKS "vexlor (<< 1.1-1)")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_REPLACES "vexlor (<< 1.1-1)")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "framework for interactive OpenGL viewers (development files)
${VEXLOR_FRAMEWORK_ABOUT}
.
This package holds the headers, ${VEXLOR_DEV_LIBRARIES},
a CMake package (find_package(Vexlor), targets Vexlor::framework and
Vexlor::texture) and a pkg-config file (vexlor).")

include(CPack)

# The headers a viewer of one's own includes, as <vexlor/NAME.h> both from the
# build tree and from an installed prefix. In the build tree each one gets a
# forwarding header under include/vexlor/ in the binary directory, so the
# sources keep their folders and examples/ already includes the installed way.
# Installed, they lie side by side under include/vexlor/, where their own
# quoted includes of one another find each other.
set(VEXLOR_BUILD_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)

# vexlor_public_headers(TARGET HEADER...): HEADERs, relative to the calling
# folder, become part of TARGET's interface and of the development install.
function(vexlor_public_headers target)
  foreach(header IN LISTS ARGN)
    get_filename_component(name ${header} NAME)
    get_filename_component(path ${header} ABSOLUTE)
    file(CONFIGURE OUTPUT ${VEXLOR_BUILD_INCLUDE_DIR}/vexlor/${name}
         CONTENT "// Generated: the build tree's <vexlor/${name}>.\n#include \"${path}\"\n" @ONLY)
    if(VEXLOR_INSTALL)
      install(FILES ${path} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vexlor COMPONENT development)
    endif()
    # The reference (docs/) is made from these and nothing else.
    set_property(GLOBAL APPEND PROPERTY VEXLOR_PUBLIC_HEADERS ${path})
  endforeach()
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${VEXLOR_BUILD_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  # Inside, the project is C++20; what a viewer includes stays C++17.
  target_compile_features(${target} PUBLIC cxx_std_17)
endfunction()

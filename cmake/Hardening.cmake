# Debian's hardening flags, as Debian builds its packages: what dpkg-buildflags
# adds for DEB_BUILD_MAINT_OPTIONS=hardening=+all over hardening=-all (the
# fortified functions, the stack protector, format checks, and a read-only
# relocation table bound at start-up). The rest of Debian's flags
# (optimisation, debugging) stays the build type's. On by default for a build
# of this tree on its own where dpkg-buildflags is installed, as the packages
# are made from it; a sanitized build goes without, as the fortified
# functions and the sanitizers' own checks do not mix.
find_program(VEXLOR_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(VEXLOR_DPKG_BUILDFLAGS)
if(PROJECT_IS_TOP_LEVEL AND VEXLOR_DPKG_BUILDFLAGS AND NOT VEXLOR_SANITIZE)
  set(VEXLOR_HARDENING_DEFAULT ON)
else()
  set(VEXLOR_HARDENING_DEFAULT OFF)
endif()
option(VEXLOR_HARDENING "Compile and link with Debian's hardening flags (dpkg-buildflags)" ${VEXLOR_HARDENING_DEFAULT})

# vexlor_buildflags(VAR KIND OPTIONS): dpkg-buildflags --get KIND under the
# maintainer options OPTIONS, as a list. The caller's own DEB_* settings are
# left out, so that the two answers differ by the hardening alone.
function(vexlor_buildflags var kind options)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DEB_BUILD_OPTIONS --unset=DEB_${kind}_APPEND
            --unset=DEB_${kind}_SET --unset=DEB_${kind}_STRIP --unset=DEB_${kind}_PREPEND
            --unset=DEB_${kind}_MAINT_APPEND --unset=DEB_${kind}_MAINT_SET
            --unset=DEB_${kind}_MAINT_STRIP --unset=DEB_${kind}_MAINT_PREPEND
            DEB_BUILD_MAINT_OPTIONS=${options} ${VEXLOR_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${var} ${flags} PARENT_SCOPE)
endfunction()

if(VEXLOR_HARDENING)
  if(NOT VEXLOR_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "VEXLOR_HARDENING needs dpkg-buildflags (Debian's dpkg-dev)")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    vexlor_buildflags(hardened ${kind} hardening=+all)
    vexlor_buildflags(plain ${kind} hardening=-all)
    if(plain)
      list(REMOVE_ITEM hardened ${plain})
    endif()
    set(VEXLOR_HARDENING_${kind} ${hardened})
  endforeach()
  # The fortified functions need an optimised build (without it glibc only
  # warns in every file).
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${VEXLOR_HARDENING_CPPFLAGS}>"
                    ${VEXLOR_HARDENING_CXXFLAGS})
  add_link_options(${VEXLOR_HARDENING_LDFLAGS})
  list(JOIN VEXLOR_HARDENING_CPPFLAGS " " cppflags)
  list(JOIN VEXLOR_HARDENING_CXXFLAGS " " cxxflags)
  list(JOIN VEXLOR_HARDENING_LDFLAGS " " ldflags)
  message(STATUS "Vexlor: Debian's hardening flags: ${cppflags} ${cxxflags} ${ldflags}")
endif()

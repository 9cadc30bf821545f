# Every sanitizer flag of the build. VEXLOR_SANITIZE builds the whole tree
# with AddressSanitizer and UndefinedBehaviorSanitizer (with clang also with
# fuzzing coverage, so the same tree serves the fuzz targets);
# vexlor_fuzz_target() makes a libFuzzer executable; vexlor_unsanitized()
# keeps a helper library out of it.
set(VEXLOR_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
set(VEXLOR_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)

if(VEXLOR_SANITIZE)
  add_compile_options(${VEXLOR_SANITIZE_FLAGS})
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES Clang)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()

function(vexlor_fuzz_target target)
  target_compile_options(${target} PRIVATE ${VEXLOR_FUZZ_FLAGS})
  target_link_options(${target} PRIVATE ${VEXLOR_FUZZ_FLAGS})
endfunction()

function(vexlor_unsanitized target)
  target_compile_options(${target} PRIVATE -fno-sanitize=all)
  target_link_options(${target} PRIVATE -fno-sanitize=all)
endfunction()

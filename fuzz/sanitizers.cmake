# Flags of the fuzzing build (clang only): every target, the library
# included, is instrumented for coverage and built with address and
# undefined-behaviour sanitizers; the fuzz targets themselves link the
# libFuzzer driver. Warnings stay visible but do not stop this build: it is a
# tool for finding faults, the plain and sanitizer builds are the gate.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ROMW_FUZZ needs clang (configure with CXX=clang++)")
endif()
# Lookup tables built by constexpr loops (the 64 Ki-entry digit-pair table)
# take more evaluation steps than clang allows by default.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=all -Wno-error -fconstexpr-steps=50000000)
add_link_options(-fsanitize=address,undefined)

# Flags for every target of the project.
#
# The displayed digits depend on exact IEEE arithmetic: no contraction of
# a*b+c into a fused multiply-add, no fast-math, no -march=native.
if(MSVC)
  add_compile_options(/W4 /fp:precise /utf-8)
  if(DISHAIM_WERROR)
    add_compile_options(/WX)
  endif()
else()
  add_compile_options(-Wall -Wextra -Wpedantic -ffp-contract=off)
  if(DISHAIM_WERROR)
    add_compile_options(-Werror)
  endif()
endif()

if(DISHAIM_SANITIZE)
  if(MSVC)
    message(FATAL_ERROR "DISHAIM_SANITIZE is for GCC and Clang")
  endif()
  # float-cast-overflow is not part of "undefined" in every compiler;
  # no recovery, so any report fails the run.
  set(DISHAIM_SANITIZER_FLAGS
    -fsanitize=address,undefined,float-cast-overflow
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${DISHAIM_SANITIZER_FLAGS})
  add_link_options(${DISHAIM_SANITIZER_FLAGS})
endif()

if(DISHAIM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DISHAIM_FUZZ needs clang (libFuzzer)")
  endif()
  if(NOT DISHAIM_SANITIZE)
    # The sanitizer runtime also serves the coverage hooks of the other targets.
    message(FATAL_ERROR "DISHAIM_FUZZ goes with DISHAIM_SANITIZE=ON")
  endif()
  # Coverage for every library; the fuzz targets add the libFuzzer main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

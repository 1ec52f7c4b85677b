# The LZMA SDK C sources that Debian's lzma-dev installs; compiled in, never copied.
find_path(LZMA_SDK_DIR LzmaDec.c PATHS /usr/include/lzma NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(lzma_sdk STATIC
  ${LZMA_SDK_DIR}/LzmaDec.c
  ${LZMA_SDK_DIR}/LzmaEnc.c
  ${LZMA_SDK_DIR}/LzFind.c)
target_include_directories(lzma_sdk SYSTEM PUBLIC ${LZMA_SDK_DIR})
# The encoder is only used by the payload tool, single-threaded.
target_compile_definitions(lzma_sdk PUBLIC _7ZIP_ST)
# The decoder is the installer's longest step; unrolled loops decode measurably faster.
target_compile_options(lzma_sdk PRIVATE -O2 -funroll-loops -w)

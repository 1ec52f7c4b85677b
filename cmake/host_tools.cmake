# The build host's own programs (host/CMakeLists.txt), compiled natively with clang from the
# installer's own sources, in a tree of their own beside this cross-compiled one.
#
# ZEPHYN_HOST_PAYLOAD is the native packer: payload.exe's commands (pack DIR OUT, list PKG,
# unpack PKG DIR, verify PKG) over host paths, and the same package bytes. Whatever runs it
# depends on the target host_payload and on that file; the file changes only when the packer
# does, so its users rerun only then.
set(ZEPHYN_HOST_BUILD ${CMAKE_BINARY_DIR}/host)
set(ZEPHYN_HOST_PAYLOAD ${ZEPHYN_HOST_BUILD}/payload)
add_custom_target(host_payload
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/host-build ${ZEPHYN_HOST_BUILD} payload
  BYPRODUCTS ${ZEPHYN_HOST_PAYLOAD}
  COMMENT "Building the native packer"
  VERBATIM)

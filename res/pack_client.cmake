# Run by the build (cmake -P): packs CLIENT into PACKAGE with the native packer (TOOL, the
# payload tool built for the build host), verifies it, and writes its SHA-256 (DIGEST, 64
# hexadecimal digits) and the header the resource script includes (HEADER): the package's
# total of data lengths as string 115, and the paths of the package and its digest.
foreach(var TOOL CLIENT PACKAGE DIGEST HEADER SOURCE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "pack_client.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE ${PACKAGE} ${DIGEST} ${HEADER})
# Not captured: the packing progress and the tool's error lines are for the person building.
execute_process(COMMAND ${SOURCE}/scripts/pack-client ${TOOL} ${CLIENT} ${PACKAGE} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "packing ${CLIENT} failed")
endif()
execute_process(COMMAND ${TOOL} verify ${PACKAGE}
  RESULT_VARIABLE result OUTPUT_VARIABLE summary ERROR_VARIABLE errors)
string(REGEX MATCH "([0-9]+) files, ([0-9]+) bytes" matched "${summary}")
if(NOT result EQUAL 0 OR NOT matched)
  message(FATAL_ERROR "the package made from ${CLIENT} does not verify: ${errors}${summary}")
endif()
set(count ${CMAKE_MATCH_1})
set(total ${CMAKE_MATCH_2})

file(SHA256 ${PACKAGE} digest)
file(WRITE ${DIGEST} "${digest}")
file(WRITE ${HEADER} "// Made by the build from ${CLIENT}; do not edit.
#define ZEPHYN_INSTALL_SIZE_TEXT \"${total}\"
#define ZEPHYN_PACKAGE_PATH \"${PACKAGE}\"
#define ZEPHYN_PACKAGE_DIGEST_PATH \"${DIGEST}\"
")
message(STATUS "Packed ${count} files, ${total} bytes, SHA-256 ${digest}")

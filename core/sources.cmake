# The package core's sources, for both trees: the installer's cross-compiled one
# (core/CMakeLists.txt) and the build host's (host/CMakeLists.txt). The platform seams for
# files and threads come in two forms; everything else is the same code on both.
set(ZEPHYN_CORE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ZEPHYN_CORE_SOURCES
  ${ZEPHYN_CORE_DIR}/package_format.cpp
  ${ZEPHYN_CORE_DIR}/package_stream.cpp
  ${ZEPHYN_CORE_DIR}/package_unpack.cpp
  ${ZEPHYN_CORE_DIR}/sha256.cpp)
if(WIN32)
  list(APPEND ZEPHYN_CORE_SOURCES ${ZEPHYN_CORE_DIR}/core_files_win32.cpp ${ZEPHYN_CORE_DIR}/core_thread_win32.cpp)
else()
  list(APPEND ZEPHYN_CORE_SOURCES ${ZEPHYN_CORE_DIR}/core_files_posix.cpp ${ZEPHYN_CORE_DIR}/core_thread_posix.cpp
       ${ZEPHYN_CORE_DIR}/host_path.cpp)
endif()

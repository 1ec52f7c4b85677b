# GDI+ is not one of the DLLs Windows always takes from its system folder, and the DLLs a
# program imports are found before its first line runs: a gdiplus.dll planted beside the
# installer would be loaded into it, elevated. So the installer imports GDI+ lazily. This
# makes a delay-import library from MinGW's import library; the first GDI+ call loads the DLL
# through the hook in base/system_dlls.cpp, from the system folder only. The calls themselves
# are written as usual.
find_library(ZEPHYN_GDIPLUS_IMPORT_LIB gdiplus REQUIRED)
find_program(ZEPHYN_DLLTOOL NAMES ${CMAKE_DLLTOOL} i686-w64-mingw32-dlltool REQUIRED)
find_program(ZEPHYN_NM NAMES ${CMAKE_NM} i686-w64-mingw32-nm REQUIRED)

set(ZEPHYN_GDIPLUS_DELAY_LIB ${CMAKE_BINARY_DIR}/delayimp/libgdiplus_delay.a)
# Made again when the import library or this recipe changed.
if(NOT EXISTS ${ZEPHYN_GDIPLUS_DELAY_LIB} OR ${ZEPHYN_GDIPLUS_IMPORT_LIB} IS_NEWER_THAN ${ZEPHYN_GDIPLUS_DELAY_LIB}
   OR ${CMAKE_CURRENT_LIST_FILE} IS_NEWER_THAN ${ZEPHYN_GDIPLUS_DELAY_LIB})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/delayimp)
  execute_process(COMMAND ${ZEPHYN_NM} ${ZEPHYN_GDIPLUS_IMPORT_LIB} OUTPUT_VARIABLE symbols
                  COMMAND_ERROR_IS_FATAL ANY)
  # "__imp__GdipFoo@8" names the export "GdipFoo" with its stdcall argument size.
  string(REGEX MATCHALL "__imp__[A-Za-z0-9_]+@[0-9]+" imports "${symbols}")
  list(REMOVE_DUPLICATES imports)
  list(TRANSFORM imports REPLACE "^__imp__" "")
  list(JOIN imports "\n" exports)
  file(WRITE ${CMAKE_BINARY_DIR}/delayimp/gdiplus.def "LIBRARY gdiplus.dll\nEXPORTS\n${exports}\n")
  # dlltool names its symbols after the library's path as given: a relative one keeps the
  # build tree's path out of the installer.
  execute_process(COMMAND ${ZEPHYN_DLLTOOL} --kill-at --dllname gdiplus.dll --input-def gdiplus.def
                          --output-delaylib libgdiplus_delay.a
                  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/delayimp
                  COMMAND_ERROR_IS_FATAL ANY)
endif()

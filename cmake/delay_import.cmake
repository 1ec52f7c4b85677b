# DLLs that are not among those Windows always takes from its system folder are found before a
# program's first line runs when the program imports them: a copy planted beside the installer
# would be loaded into it, elevated. So the installer imports such DLLs lazily.
# zephyn_delay_import(NAME OUT_VAR) makes a delay-import library for NAME.dll from MinGW's import
# library and puts its path in OUT_VAR; the first call into the DLL loads it through the hook in
# base/system_dlls.cpp, from the system folder only. The calls themselves are written as usual.
find_program(ZEPHYN_DLLTOOL NAMES ${CMAKE_DLLTOOL} i686-w64-mingw32-dlltool REQUIRED)
find_program(ZEPHYN_NM NAMES ${CMAKE_NM} i686-w64-mingw32-nm REQUIRED)

function(zephyn_delay_import name out_var)
  string(TOUPPER ${name} upper)
  find_library(ZEPHYN_${upper}_IMPORT_LIB ${name} REQUIRED)
  set(import_lib ${ZEPHYN_${upper}_IMPORT_LIB})
  set(delay_lib ${CMAKE_BINARY_DIR}/delayimp/lib${name}_delay.a)
  # Made again when the import library or this recipe changed.
  if(NOT EXISTS ${delay_lib} OR ${import_lib} IS_NEWER_THAN ${delay_lib}
     OR ${CMAKE_CURRENT_FUNCTION_LIST_FILE} IS_NEWER_THAN ${delay_lib})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/delayimp)
    execute_process(COMMAND ${ZEPHYN_NM} ${import_lib} OUTPUT_VARIABLE symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    # "__imp__Foo@8" names the export "Foo" with its stdcall argument size.
    string(REGEX MATCHALL "__imp__[A-Za-z0-9_]+@[0-9]+" imports "${symbols}")
    list(REMOVE_DUPLICATES imports)
    list(TRANSFORM imports REPLACE "^__imp__" "")
    list(JOIN imports "\n" exports)
    file(WRITE ${CMAKE_BINARY_DIR}/delayimp/${name}.def "LIBRARY ${name}.dll\nEXPORTS\n${exports}\n")
    # dlltool names its symbols after the library's path as given: a relative one keeps the
    # build tree's path out of the installer.
    execute_process(COMMAND ${ZEPHYN_DLLTOOL} --kill-at --dllname ${name}.dll --input-def ${name}.def
                            --output-delaylib lib${name}_delay.a
                    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/delayimp
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(${out_var} ${delay_lib} PARENT_SCOPE)
endfunction()

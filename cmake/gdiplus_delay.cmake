# GDI+ is imported lazily (see delay_import.cmake): a gdiplus.dll planted beside the installer
# must never be loaded into it.
include(${CMAKE_CURRENT_LIST_DIR}/delay_import.cmake)
zephyn_delay_import(gdiplus ZEPHYN_GDIPLUS_DELAY_LIB)

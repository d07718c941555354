# The program's parts are libraries of their own folders (producto, dialogos, controlador,
# ventana, programa), so the tests link them; main.cpp alone makes the executable. It and the
# files installed with it (pages, pictures, desktop entry) are made by the programa_*.cmake
# files of this folder, so they land in this folder of the build tree.
file(GLOB _partes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/programa_*.cmake)
foreach(_parte IN LISTS _partes)
  include(${_parte})
endforeach()

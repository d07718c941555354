# The program: the controller, the main window and the dialogs form one library, so the tests
# link them, and main.cpp alone makes the executable. Pieces that install files of their own
# (pages, pictures, desktop entry) add them in a programa_*.cmake of this folder.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
file(GLOB _programa CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(REMOVE_ITEM _programa ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
if(_programa)
  add_library(vocalindorex_programa STATIC ${_programa})
  set_target_properties(vocalindorex_programa PROPERTIES AUTOMOC ON)
  target_include_directories(vocalindorex_programa PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(vocalindorex_programa
    PUBLIC Vocalindorex::reproductor Vocalindorex::biblioteca Vocalindorex::servicios
           Vocalindorex::cancion Vocalindorex::plataforma_qt Vocalindorex::plataforma_sonido
           Vocalindorex::plataforma Qt6::Widgets)
  add_library(Vocalindorex::programa ALIAS vocalindorex_programa)
endif()
file(GLOB _partes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/programa_*.cmake)
foreach(_parte IN LISTS _partes)
  include(${_parte})
endforeach()

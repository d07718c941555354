include(${CMAKE_CURRENT_LIST_DIR}/SinWidgets.cmake)

# vocalindorex_parte(<name> [CARPETA <subfolder>] [PUBLIC <libraries>...] [PRIVATE <libraries>...])
# The static library vocalindorex_<name> (alias Vocalindorex::<name>) of the *.cpp files of the
# calling folder, or of its subfolder CARPETA; main.cpp is the executable's. The calling folder is
# its include path. The Qt modules among its libraries are looked up, and moc runs on its files.
# What the folder imports is made global, so vocalindorex_sin_widgets sees every part's links.
function(vocalindorex_parte nombre)
  cmake_parse_arguments(PARSE_ARGV 1 _parte "" "CARPETA" "PUBLIC;PRIVATE")
  if(_parte_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vocalindorex_parte(${nombre}): ${_parte_UNPARSED_ARGUMENTS} "
                        "comes before PUBLIC or PRIVATE")
  endif()
  set(_carpeta ${CMAKE_CURRENT_SOURCE_DIR})
  if(_parte_CARPETA)
    set(_carpeta ${_carpeta}/${_parte_CARPETA})
  endif()
  file(GLOB _fuentes CONFIGURE_DEPENDS ${_carpeta}/*.cpp)
  list(REMOVE_ITEM _fuentes ${_carpeta}/main.cpp)
  add_library(vocalindorex_${nombre} STATIC ${_fuentes})
  add_library(Vocalindorex::${nombre} ALIAS vocalindorex_${nombre})
  target_include_directories(vocalindorex_${nombre} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  set(_qt ${_parte_PUBLIC} ${_parte_PRIVATE})
  list(FILTER _qt INCLUDE REGEX "^Qt6::")
  if(_qt)
    list(TRANSFORM _qt REPLACE "^Qt6::" "")
    find_package(Qt6 REQUIRED COMPONENTS ${_qt})
    set_target_properties(vocalindorex_${nombre} PROPERTIES AUTOMOC ON)
  endif()
  target_link_libraries(vocalindorex_${nombre} PUBLIC ${_parte_PUBLIC} PRIVATE ${_parte_PRIVATE})
  vocalindorex_importados_globales()
endfunction()


# The library index of the seed: the demo songs of datos/canciones indexed into
# <build>/semilla/repositorio.dat, installed beside config.dat in share/vocalindorex/semilla.
add_executable(vocalindorex-indexa ${CMAKE_CURRENT_LIST_DIR}/indexa.cpp)
target_link_libraries(vocalindorex-indexa PRIVATE Vocalindorex::biblioteca)

set(VOCALINDOREX_SEMILLA ${PROJECT_BINARY_DIR}/semilla)
# Every classification folder that scripts/sembrar-datos.sh makes in a new data folder, so the
# index lists them all (the favourites among them) and not only those holding a demo song.
set(_carpetas_semilla)
foreach(_c ES EN NL FR IT DE PT HU Favoritos)
  list(APPEND _carpetas_semilla ${VOCALINDOREX_SEMILLA}/canciones/${_c})
endforeach()
file(GLOB_RECURSE _demos CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/datos/canciones/*)
add_custom_command(
  OUTPUT ${VOCALINDOREX_SEMILLA}/repositorio.dat
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VOCALINDOREX_SEMILLA}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/datos/canciones ${VOCALINDOREX_SEMILLA}/canciones
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_carpetas_semilla}
  COMMAND vocalindorex-indexa ${VOCALINDOREX_SEMILLA}
  DEPENDS vocalindorex-indexa ${_demos}
  COMMENT "Indexing the demo songs of the seed"
  VERBATIM)
add_custom_target(semilla_indice ALL DEPENDS ${VOCALINDOREX_SEMILLA}/repositorio.dat)
install(FILES ${VOCALINDOREX_SEMILLA}/repositorio.dat DESTINATION share/vocalindorex/semilla)

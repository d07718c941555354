# Tempo map: songs parsed per second and tick-to-millisecond conversions per second.
vocalindorex_bench(bench_midiio
  ${CMAKE_CURRENT_LIST_DIR}/midiio_cancion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/midiio_lectura.cpp
  ${CMAKE_CURRENT_LIST_DIR}/midiio_conversion.cpp
)
target_link_libraries(bench_midiio PRIVATE Vocalindorex::midiio)

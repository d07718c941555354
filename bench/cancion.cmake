# Song model: songs loaded per second, from memory and from disk, at 1 KB, 50 KB and 1 MB.
vocalindorex_bench(bench_cancion
  ${CMAKE_CURRENT_LIST_DIR}/cancion_carga.cpp
  ${CMAKE_CURRENT_LIST_DIR}/midiio_cancion.cpp
)
target_link_libraries(bench_cancion PRIVATE Vocalindorex::cancion)

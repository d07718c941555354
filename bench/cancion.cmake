# Song model: songs loaded per second, from memory (1 KB to 4 MB; lyric-heavy and note-heavy
# songs) and from disk, and the shapes of song that once took the program down, with the most
# memory each load holds.
vocalindorex_bench(bench_cancion
  ${CMAKE_CURRENT_LIST_DIR}/cancion_carga.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cancion_reales.cpp
  ${CMAKE_CURRENT_LIST_DIR}/midiio_cancion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memoria_pico.cpp
)
target_link_libraries(bench_cancion PRIVATE Vocalindorex::cancion)
target_compile_definitions(bench_cancion PRIVATE VOCALINDOREX_CANCIONES_DEMO="${PROJECT_SOURCE_DIR}/datos/canciones")

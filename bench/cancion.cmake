# Song model: songs loaded per second, from memory (1 KB to 4 MB; lyric-heavy and note-heavy
# songs) and from disk.
vocalindorex_bench(bench_cancion
  ${CMAKE_CURRENT_LIST_DIR}/cancion_carga.cpp
  ${CMAKE_CURRENT_LIST_DIR}/midiio_cancion.cpp
)
target_link_libraries(bench_cancion PRIVATE Vocalindorex::cancion)

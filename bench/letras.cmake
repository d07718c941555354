# Lyrics display: one paint of a full screen of lyrics, in microseconds.
vocalindorex_bench(bench_letras ${CMAKE_CURRENT_LIST_DIR}/letras_pintado.cpp)
target_link_libraries(bench_letras PRIVATE Vocalindorex::reproductor)

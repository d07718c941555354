# Lyrics display: one paint of a full screen of lyrics, and the ticks of a song whose wide lines
# pass faster than they can be drawn, and a line of a million empty syllables, in microseconds,
# on a real widget.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
vocalindorex_bench(bench_letras ${CMAKE_CURRENT_LIST_DIR}/letras_pintado.cpp ${CMAKE_CURRENT_LIST_DIR}/memoria_pico.cpp)
target_link_libraries(bench_letras PRIVATE Vocalindorex::reproductor Qt6::Widgets)

# Playback engine: onset timing against the tempo map, rendering cost of a dense song, and the
# lead between a syllable lighting and its note being heard.
vocalindorex_bench(bench_motor
  ${CMAKE_CURRENT_LIST_DIR}/motor_tiempos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motor_coste.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motor_adelanto.cpp
)
target_link_libraries(bench_motor PRIVATE Vocalindorex::reproductor)

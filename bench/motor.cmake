# Playback engine: onset timing against the tempo map, rendering cost of a dense song, the
# lead between a syllable lighting and its note being heard, the cost of a resting engine and
# Play to the first sound, and the whole chain against FluidSynth's own file player.
vocalindorex_bench(bench_motor
  ${CMAKE_CURRENT_LIST_DIR}/motor_tiempos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motor_coste.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motor_adelanto.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motor_reposo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motor_cadena.cpp
)
find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
target_link_libraries(bench_motor PRIVATE Vocalindorex::reproductor PkgConfig::BENCH_FLUIDSYNTH)

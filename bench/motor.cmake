# Playback engine: onset timing against the tempo map, rendering cost of a dense song, the
# lead between a syllable lighting and its note being heard, the cost of a resting engine and
# Play to the first sound, the whole chain against FluidSynth's own file player, and the
# player's readers on the shapes of song that once took the program down, and playing one.
vocalindorex_bench(bench_motor
  ${CMAKE_CURRENT_LIST_DIR}/motor_tiempos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motor_coste.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motor_adelanto.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motor_reposo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motor_cadena.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motor_reales.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motor_formas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/midiio_cancion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memoria_pico.cpp
)
find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
target_link_libraries(bench_motor PRIVATE Vocalindorex::reproductor Vocalindorex::cancion PkgConfig::BENCH_FLUIDSYNTH)
target_compile_definitions(bench_motor PRIVATE VOCALINDOREX_CANCIONES_DEMO="${PROJECT_SOURCE_DIR}/datos/canciones")

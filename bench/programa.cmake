# The shell: one 5 ms tick of the controller while a song plays through the real player, with
# the real main window (labels, progress bar, lyrics display).
if(TARGET vocalindorex_programa)
  vocalindorex_bench(bench_programa ${CMAKE_CURRENT_LIST_DIR}/programa_tick.cpp)
  target_link_libraries(bench_programa PRIVATE Vocalindorex::programa)
  target_include_directories(bench_programa PRIVATE ${PROJECT_SOURCE_DIR}/tests/programa)
  target_compile_definitions(bench_programa PRIVATE
    VOCALINDOREX_CANCIONES_DEMO="${PROJECT_SOURCE_DIR}/datos/canciones"
    VOCALINDOREX_IDIOMAS_DAT="${PROJECT_BINARY_DIR}/codigo/idiomas.dat"
    VOCALINDOREX_CONFIG_DAT="${PROJECT_BINARY_DIR}/datos/config.dat")
  add_dependencies(bench_programa idiomas_dat datos_config)
endif()

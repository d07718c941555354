# The main window: start-up to the first shown window over a large library, and the window's
# share of a 5 ms tick while a song plays with outline, a background picture and colour help.
if(TARGET vocalindorex_programa)
  vocalindorex_bench(bench_ventana ${CMAKE_CURRENT_LIST_DIR}/ventana_arranque.cpp)
  target_link_libraries(bench_ventana PRIVATE Vocalindorex::programa)
  target_include_directories(bench_ventana PRIVATE ${PROJECT_SOURCE_DIR}/tests/programa)
  target_compile_definitions(bench_ventana PRIVATE
    VOCALINDOREX_CANCIONES_DEMO="${PROJECT_SOURCE_DIR}/datos/canciones"
    VOCALINDOREX_IDIOMAS_DAT="${PROJECT_BINARY_DIR}/codigo/idiomas.dat"
    VOCALINDOREX_CONFIG_DAT="${PROJECT_BINARY_DIR}/datos/config.dat")
  add_dependencies(bench_ventana idiomas_dat datos_config)
endif()

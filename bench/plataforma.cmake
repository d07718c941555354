# Platform layer: the watch over what unzip writes, on an archive of many songs.
vocalindorex_bench(bench_plataforma ${CMAKE_CURRENT_LIST_DIR}/plataforma_vigia.cpp)
target_link_libraries(bench_plataforma PRIVATE Vocalindorex::plataforma)

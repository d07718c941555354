# The song library at the size of a large collection: rebuild, index save and load, search, and
# a rebuild with the index loaded for one classification against many.
vocalindorex_bench(bench_biblioteca ${CMAKE_CURRENT_LIST_DIR}/biblioteca_biblioteca.cpp
                   ${CMAKE_CURRENT_LIST_DIR}/biblioteca_escala.cpp)
target_link_libraries(bench_biblioteca PRIVATE Vocalindorex::biblioteca)
# The library as the window drives it: installing 1,000 songs into 20,000, and a rebuild of
# 20,000 songs with and without the window's callbacks.
vocalindorex_bench_programa(bench_biblioteca_programa ${CMAKE_CURRENT_LIST_DIR}/biblioteca_programa.cpp)

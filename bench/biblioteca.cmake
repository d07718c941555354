# The song library at the size of a large collection: rebuild, index save and load, search.
vocalindorex_bench(bench_biblioteca ${CMAKE_CURRENT_LIST_DIR}/biblioteca_biblioteca.cpp)
target_link_libraries(bench_biblioteca PRIVATE Vocalindorex::biblioteca)

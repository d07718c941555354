# The main window: start-up to the first shown window over a large library, and the window's
# share of a 5 ms tick while a song plays with outline, a background picture and colour help.
vocalindorex_bench_programa(bench_ventana ${CMAKE_CURRENT_LIST_DIR}/ventana_arranque.cpp)

# The shell: one 5 ms tick of the controller while a song plays through the real player, with
# the real main window (labels, progress bar, lyrics display).
vocalindorex_bench_programa(bench_programa ${CMAKE_CURRENT_LIST_DIR}/programa_tick.cpp)

# vocalindorex-cancion: loads a song file with the song model and prints what the system sees.
add_executable(vocalindorex-cancion ${CMAKE_CURRENT_LIST_DIR}/examina.cpp)
target_link_libraries(vocalindorex-cancion PRIVATE Vocalindorex::cancion Vocalindorex::midiio Vocalindorex::plataforma)

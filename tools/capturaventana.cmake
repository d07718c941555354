# vocalindorex-captura: the program as tools/capturas.sh photographs it, writing the description
# of its main window's controls beside each picture.
if(TARGET vocalindorex_programa)
  add_executable(vocalindorex-captura ${CMAKE_CURRENT_LIST_DIR}/capturaventana.cpp)
  target_link_libraries(vocalindorex-captura PRIVATE Vocalindorex::programa)
endif()

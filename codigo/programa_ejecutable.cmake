# The program: main.cpp on the start-up library. It is built into this folder of the build tree,
# beside the generated idiomas.dat, so it also runs uninstalled; installing puts it into the
# application folder lib/vocalindorex, and the install's last step links bin/vocalindorex to it.
if(TARGET vocalindorex_programa)
  add_executable(vocalindorex ${CMAKE_CURRENT_LIST_DIR}/programa/main.cpp)
  target_link_libraries(vocalindorex PRIVATE Vocalindorex::programa)
  set_target_properties(vocalindorex PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # It reads the generated language tables from its own folder.
  add_dependencies(vocalindorex idiomas_dat)
  install(TARGETS vocalindorex RUNTIME DESTINATION lib/vocalindorex)
endif()

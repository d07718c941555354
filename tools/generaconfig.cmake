# The first "config.dat" is generated from its readable source datos/config.tsv by the tool
# generaconfig, with the program's own stream writer, into datos/ of the build tree.
#
# Installing lays out the application folder lib/vocalindorex (the program installs its
# executable there, bin/vocalindorex links to it) and puts the seed of the user data folder
# into share/vocalindorex/semilla: config.dat and the demo songs. scripts/sembrar-datos.sh
# then makes the user data folder from that seed when it is missing; an existing one is never
# touched. It runs at the end of `cmake --install`, unless DESTDIR stages the installation.
set(VOCALINDOREX_TABLA_CONFIG ${PROJECT_SOURCE_DIR}/datos/config.tsv)
set(VOCALINDOREX_CONFIG_DAT ${PROJECT_BINARY_DIR}/datos/config.dat)

add_executable(generaconfig ${CMAKE_CURRENT_LIST_DIR}/generaconfig.cpp)
target_link_libraries(generaconfig PRIVATE Vocalindorex::servicios Vocalindorex::plataforma)

add_custom_command(
  OUTPUT ${VOCALINDOREX_CONFIG_DAT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/datos
  COMMAND generaconfig ${VOCALINDOREX_TABLA_CONFIG} ${VOCALINDOREX_CONFIG_DAT}
  DEPENDS generaconfig ${VOCALINDOREX_TABLA_CONFIG}
  COMMENT "Generating config.dat from datos/config.tsv"
  VERBATIM)
add_custom_target(datos_config ALL DEPENDS ${VOCALINDOREX_CONFIG_DAT})

install(FILES ${VOCALINDOREX_CONFIG_DAT} DESTINATION share/vocalindorex/semilla)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/datos/canciones DESTINATION share/vocalindorex/semilla)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/sembrar-datos.sh DESTINATION share/vocalindorex)
# The seeding step itself is in tools/CMakeLists.txt, after every tool has put its files.

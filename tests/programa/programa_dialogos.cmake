# The desktop entry as shipped, and the program installed under a scratch prefix: the entry
# there validates and starts the installed program, the icons and the pages are in place.
find_program(VOCALINDOREX_VALIDADOR_ESCRITORIO desktop-file-validate)
add_test(NAME escritorio_instalacion
         COMMAND ${CMAKE_COMMAND}
                 -DVALIDADOR=${VOCALINDOREX_VALIDADOR_ESCRITORIO}
                 -DFUENTE=${PROJECT_SOURCE_DIR}
                 -DCONSTRUCCION=${PROJECT_BINARY_DIR}
                 -DDESTINO=${CMAKE_CURRENT_BINARY_DIR}/escritorio_instalacion
                 -P ${CMAKE_CURRENT_LIST_DIR}/dialogos_escritorio.cmake)

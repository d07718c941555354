# "idiomas.dat", the language tables that come with the program, is generated from the
# readable table datos/idiomas.tsv by the tool generaidiomas, which writes it with the
# program's own stream writer.
#
# VOCALINDOREX_DIR_PROGRAMA is the build folder of the program's executable (the codigo folder
# of the build tree, where codigo/CMakeLists.txt makes it). The program reads idiomas.dat from
# its own folder, so the file is generated there; `cmake --install` puts it into the
# application folder, lib/vocalindorex under the prefix.
set(VOCALINDOREX_DIR_PROGRAMA ${CMAKE_BINARY_DIR}/codigo)
set(VOCALINDOREX_TABLA_IDIOMAS ${PROJECT_SOURCE_DIR}/datos/idiomas.tsv)
set(VOCALINDOREX_IDIOMAS_DAT ${VOCALINDOREX_DIR_PROGRAMA}/idiomas.dat)

add_executable(generaidiomas ${CMAKE_CURRENT_LIST_DIR}/generaidiomas.cpp)
target_link_libraries(generaidiomas PRIVATE Vocalindorex::servicios Vocalindorex::plataforma)

add_custom_command(
  OUTPUT ${VOCALINDOREX_IDIOMAS_DAT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VOCALINDOREX_DIR_PROGRAMA}
  COMMAND generaidiomas ${VOCALINDOREX_TABLA_IDIOMAS} ${VOCALINDOREX_IDIOMAS_DAT}
  DEPENDS generaidiomas ${VOCALINDOREX_TABLA_IDIOMAS}
  COMMENT "Generating idiomas.dat from datos/idiomas.tsv"
  VERBATIM)
add_custom_target(idiomas_dat ALL DEPENDS ${VOCALINDOREX_IDIOMAS_DAT})

install(FILES ${VOCALINDOREX_IDIOMAS_DAT} DESTINATION lib/vocalindorex)

# The tests of the language tables read both the table and the generated file. Their target
# is made later, in tests/servicios, so this waits for the end of the configuration.
# The paths are passed as arguments, fixed now, since the call runs in another scope.
function(vocalindorex_idiomas_para_pruebas tabla dat)
  if(TARGET pruebas_servicios)
    target_compile_definitions(pruebas_servicios PRIVATE
      VOCALINDOREX_TABLA_IDIOMAS="${tabla}" VOCALINDOREX_IDIOMAS_DAT="${dat}")
    add_dependencies(pruebas_servicios idiomas_dat)
  endif()
endfunction()
cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
  CALL vocalindorex_idiomas_para_pruebas [[${VOCALINDOREX_TABLA_IDIOMAS}]] [[${VOCALINDOREX_IDIOMAS_DAT}]])")

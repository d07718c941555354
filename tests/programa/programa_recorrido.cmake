# The journey of a new user through the whole program: one test executable of its own, run
# under Xvfb with the real windows, the synthesizer on SDL's disk driver and a fresh home seeded
# as installing does.
find_package(Qt6 QUIET COMPONENTS Test)
find_program(VOCALINDOREX_XVFB_RUN xvfb-run)
if(TARGET vocalindorex_programa AND TARGET vocalindorex AND TARGET Qt6::Test AND VOCALINDOREX_XVFB_RUN)
  add_executable(recorrido_programa ${CMAKE_CURRENT_LIST_DIR}/recorrido/recorrido_test.cpp)
  target_link_libraries(recorrido_programa PRIVATE GTest::gtest_main Vocalindorex::programa
                        Vocalindorex::pruebas_comun Qt6::Test)
  target_include_directories(recorrido_programa PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_compile_definitions(recorrido_programa PRIVATE
    VOCALINDOREX_CANCIONES_DEMO="${PROJECT_SOURCE_DIR}/datos/canciones"
    VOCALINDOREX_IDIOMAS_DAT="${PROJECT_BINARY_DIR}/codigo/idiomas.dat"
    VOCALINDOREX_CONFIG_DAT="${PROJECT_BINARY_DIR}/datos/config.dat"
    VOCALINDOREX_SEMILLA="${PROJECT_BINARY_DIR}/semilla"
    VOCALINDOREX_FUENTE="${PROJECT_SOURCE_DIR}"
    VOCALINDOREX_EJECUTABLE="$<TARGET_FILE:vocalindorex>")
  add_dependencies(recorrido_programa vocalindorex idiomas_dat datos_config semilla_indice)
  # Display numbers from 150 up, so it never races the other Xvfb tests for the first free one.
  add_test(NAME programa_recorrido
           COMMAND ${VOCALINDOREX_XVFB_RUN} -a -n 150 -s "-screen 0 1280x1024x24"
                   $<TARGET_FILE:recorrido_programa>)
  set_tests_properties(programa_recorrido PROPERTIES TIMEOUT 900)
endif()

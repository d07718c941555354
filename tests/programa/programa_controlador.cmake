# The controller's tests need the generated language tables and configuration; the whole
# program tests run the built executable (two processes for the single instance) and the
# installed one under Xvfb.
if(TARGET pruebas_programa AND TARGET vocalindorex)
  add_dependencies(pruebas_programa idiomas_dat datos_config vocalindorex)
  target_compile_definitions(pruebas_programa PRIVATE
    VOCALINDOREX_EJECUTABLE="$<TARGET_FILE:vocalindorex>")
  find_program(VOCALINDOREX_XVFB_RUN xvfb-run)
  find_program(VOCALINDOREX_XDOTOOL xdotool)
  if(VOCALINDOREX_XVFB_RUN AND VOCALINDOREX_XDOTOOL)
    set(_captura)
    if(TARGET vocalindorex-captura)
      set(_captura $<TARGET_FILE:vocalindorex-captura>)
    endif()
    add_test(NAME programa_instalado_xvfb
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/programa_xvfb.sh ${PROJECT_BINARY_DIR}
                     ${PROJECT_SOURCE_DIR} "${_captura}")
    set_tests_properties(programa_instalado_xvfb PROPERTIES TIMEOUT 180
                         ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endif()
endif()

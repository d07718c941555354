# vocalindorex-toca: plays a song through the real player and prints its lyrics in time; with
# --graba it records a take and replays it with the lyrics (see README.md, Developer tools).
#
# Run with -P, this file is the smoke test's check instead (below the build part's guard).
if(CMAKE_SCRIPT_MODE_FILE)
  # Some sample of the file, as hex, holds a digit other than 0: it is not all silence. Read
  # in windows up to the end: the disk driver renders silence as fast as it can until the song
  # starts, so a slow start can put the first sound many megabytes in.
  function(toca_no_silencioso archivo desde)
    if(NOT EXISTS "${archivo}")
      message(FATAL_ERROR "${archivo} was not written")
    endif()
    file(SIZE "${archivo}" _tamano)
    set(_desde ${desde})
    while(_desde LESS _tamano)
      file(READ "${archivo}" _muestras OFFSET ${_desde} LIMIT 8000000 HEX)
      if(_muestras MATCHES "[1-9a-f]")
        return()
      endif()
      math(EXPR _desde "${_desde} + 8000000")
    endwhile()
    message(FATAL_ERROR "${archivo} is silent")
  endfunction()

  # The play of the first test was heard.
  toca_no_silencioso("${MUSICA}" 0)

  # The recorder's cycle: the song file itself is the microphone's sound (a little noise, then
  # silence), the take is saved, then replayed with the lyrics following it.
  set(ENV{SDL_AUDIODRIVER} disk)
  set(ENV{SDL_DISKAUDIODELAY} 0)
  set(ENV{SDL_DISKAUDIOFILE} "${CARPETA}/toca-repeticion.raw")
  set(ENV{SDL_DISKAUDIOFILEIN} "${CANCION}")
  file(REMOVE "${CARPETA}/toca-toma.wav")
  execute_process(COMMAND "${TOCA}" --segundos 20 --graba "${CARPETA}/toca-toma.wav" "${CANCION}"
                  RESULT_VARIABLE _resultado OUTPUT_VARIABLE _salida ERROR_VARIABLE _errores)
  if(NOT _resultado EQUAL 0)
    message(FATAL_ERROR "vocalindorex-toca --graba ended with ${_resultado}:\n${_salida}\n${_errores}")
  endif()
  string(FIND "${_salida}" "repeticion de la toma:" _corte)
  if(_corte EQUAL -1)
    message(FATAL_ERROR "the take was not saved and replayed:\n${_salida}")
  endif()
  string(SUBSTRING "${_salida}" 0 ${_corte} _tocada)
  string(SUBSTRING "${_salida}" ${_corte} -1 _repetida)
  if(NOT _tocada MATCHES "${PALABRAS}" OR NOT _repetida MATCHES "${PALABRAS}")
    message(FATAL_ERROR "the first words were not printed while playing and while replaying:\n${_salida}")
  endif()
  toca_no_silencioso("${CARPETA}/toca-toma.wav" 44)
  return()
endif()

add_executable(vocalindorex-toca ${CMAKE_CURRENT_LIST_DIR}/toca.cpp)
target_link_libraries(vocalindorex-toca PRIVATE Vocalindorex::reproductor Vocalindorex::cancion Vocalindorex::plataforma)

# The whole chain without a sound card: SDL's disk driver writes the sound to a file of the
# build tree as fast as it is rendered. The tools folder is added before the top folder turns
# testing on, so it turns it on for itself.
if(VOCALINDOREX_TESTS)
  enable_testing()
  set(_toca_cancion "${PROJECT_SOURCE_DIR}/datos/canciones/EN/Twinkle Twinkle Little Star.kar")
  set(_toca_musica "${CMAKE_CURRENT_BINARY_DIR}/toca-musica.raw")
  add_test(NAME herramienta_toca COMMAND vocalindorex-toca --segundos 5 "${_toca_cancion}")
  set_tests_properties(herramienta_toca PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=disk;SDL_DISKAUDIOFILE=${_toca_musica};SDL_DISKAUDIODELAY=0"
    FIXTURES_SETUP toca_musica)
  add_test(NAME herramienta_toca_sonido
           COMMAND ${CMAKE_COMMAND} -DTOCA=$<TARGET_FILE:vocalindorex-toca> -DCANCION=${_toca_cancion}
                   -DMUSICA=${_toca_musica} -DCARPETA=${CMAKE_CURRENT_BINARY_DIR}
                   "-DPALABRAS=Twinkle, twinkle, little star" -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(herramienta_toca_sonido PROPERTIES FIXTURES_REQUIRED toca_musica)
endif()

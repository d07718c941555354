# Run by CTest: validates the shipped desktop entry, installs the built program into a scratch
# folder (DESTDIR, so no user data folder is seeded) and checks what the desktop needs there.
cmake_minimum_required(VERSION 3.25)
if(NOT VALIDADOR)
  message(FATAL_ERROR "desktop-file-validate is missing: install the package desktop-file-utils")
endif()

function(valida entrada)
  execute_process(COMMAND ${VALIDADOR} ${entrada} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(NOT r EQUAL 0 OR NOT "${o}${e}" STREQUAL "")
    message(FATAL_ERROR "${entrada} does not validate:\n${o}${e}")
  endif()
endfunction()

valida(${FUENTE}/datos/escritorio/vocalindorex.desktop)

set(prefijo /opt/vocalindorex-prueba)
file(REMOVE_RECURSE ${DESTINO})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DESTINO}
                        ${CMAKE_COMMAND} --install ${CONSTRUCCION} --prefix ${prefijo}
                RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE e)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "install failed:\n${o}${e}")
endif()
set(raiz ${DESTINO}${prefijo})

set(entrada ${raiz}/share/applications/vocalindorex.desktop)
valida(${entrada})
file(STRINGS ${entrada} lineas)
foreach(esperada IN ITEMS "Name=Vocalindorex" "Exec=${prefijo}/bin/vocalindorex" "Icon=vocalindorex"
                          "Terminal=false" "Categories=AudioVideo;Audio;Music;")
  if(NOT esperada IN_LIST lineas)
    message(FATAL_ERROR "${entrada} lacks the line ${esperada}")
  endif()
endforeach()

foreach(archivo IN ITEMS share/icons/hicolor/48x48/apps/vocalindorex.png
                         share/icons/hicolor/256x256/apps/vocalindorex.png
                         lib/vocalindorex/web/manual_en.html
                         lib/vocalindorex/web/sintetizador_en.html)
  if(NOT EXISTS ${raiz}/${archivo})
    message(FATAL_ERROR "not installed: ${archivo}")
  endif()
endforeach()
# The program run from the build tree finds its pages beside it too.
if(NOT EXISTS ${CONSTRUCCION}/codigo/web/manual_en.html)
  message(FATAL_ERROR "the pages are not copied into ${CONSTRUCCION}/codigo/web")
endif()
file(REMOVE_RECURSE ${DESTINO})
message(STATUS "desktop entry, icons and pages installed and valid")

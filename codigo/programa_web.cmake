# The pages shipped with the program (the user manual in each language, the help page about the
# synthesizer and SoundFont) live in web/ beside the executable. They are copied into the build
# tree's program folder, so a program run from the build finds them, and installed into the
# application folder. The desktop entry and its icon make the installed program appear in the
# desktop's menu.
# The descriptions of the window beside the manual's pictures (imagenes/*.txt) are for the
# tests, not for the user.
set(_web ${PROJECT_SOURCE_DIR}/web)
file(GLOB_RECURSE _paginas RELATIVE ${_web} CONFIGURE_DEPENDS ${_web}/*)
list(FILTER _paginas EXCLUDE REGEX "^imagenes/[^/]*\\.txt$")
set(_copias)
foreach(_pagina IN LISTS _paginas)
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/web/${_pagina}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_web}/${_pagina} ${CMAKE_CURRENT_BINARY_DIR}/web/${_pagina}
    DEPENDS ${_web}/${_pagina}
    VERBATIM)
  list(APPEND _copias ${CMAKE_CURRENT_BINARY_DIR}/web/${_pagina})
endforeach()
add_custom_target(paginas_web ALL DEPENDS ${_copias})
if(EXISTS ${_web})
  install(DIRECTORY ${_web}/ DESTINATION lib/vocalindorex/web REGEX "imagenes/[^/]*\\.txt$" EXCLUDE)
endif()

set(_escritorio ${PROJECT_SOURCE_DIR}/datos/escritorio)
foreach(_lado IN ITEMS 48 256)
  install(FILES ${_escritorio}/vocalindorex-${_lado}.png
          DESTINATION share/icons/hicolor/${_lado}x${_lado}/apps RENAME vocalindorex.png)
endforeach()
# The entry starts the program by its full path under the prefix, so it works whether or not
# the prefix's bin folder is on the PATH; a path the entry's syntax would need escaping for
# keeps the plain name.
install(CODE "set(_vocalindorex_entrada [[${_escritorio}/vocalindorex.desktop]])")
install(CODE [[
  set(_carpeta "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
  file(READ "${_vocalindorex_entrada}" _texto)
  set(_programa "${CMAKE_INSTALL_PREFIX}/bin/vocalindorex")
  if(NOT _programa MATCHES "[ \"'`$\\\\%]")
    string(REPLACE "\nExec=vocalindorex\n" "\nExec=${_programa}\n" _texto "${_texto}")
  endif()
  message(STATUS "Installing: ${_carpeta}/vocalindorex.desktop")
  file(MAKE_DIRECTORY "${_carpeta}")
  file(WRITE "${_carpeta}/vocalindorex.desktop" "${_texto}")
]])

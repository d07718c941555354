# The main window's picture tests write their own JPEG files (colour, grey, CMYK) with libjpeg.
if(TARGET pruebas_programa)
  find_package(JPEG REQUIRED)
  target_link_libraries(pruebas_programa PRIVATE JPEG::JPEG)
endif()

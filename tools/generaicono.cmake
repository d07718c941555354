# The desktop icons in datos/escritorio are drawn by the program's own code; after a change of
# the drawing, rebuild them with:
#   cmake --build <build> --target generaicono && <build>/tools/generaicono datos/escritorio
if(TARGET vocalindorex_producto)
  add_executable(generaicono EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/generaicono.cpp)
  target_link_libraries(generaicono PRIVATE Vocalindorex::producto)
endif()

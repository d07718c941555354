# Developer targets: clang-format over the tree, clang-tidy over the compile database.
function(vocalindorex_format_target)
  file(GLOB_RECURSE _fuentes CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/codigo/*.cpp ${PROJECT_SOURCE_DIR}/codigo/*.h
       ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
       ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.cpp)
  find_program(CLANG_FORMAT clang-format)
  if(CLANG_FORMAT)
    add_custom_target(format COMMAND ${CLANG_FORMAT} -i ${_fuentes} VERBATIM)
  endif()
  find_program(CLANG_TIDY run-clang-tidy)
  if(CLANG_TIDY)
    add_custom_target(tidy COMMAND ${CLANG_TIDY} -p ${PROJECT_BINARY_DIR} -quiet
                      ${PROJECT_SOURCE_DIR}/codigo VERBATIM)
  endif()
endfunction()

# Adds a subdirectory only once somebody has given it a CMakeLists.txt.
macro(vocalindorex_subdirectorio dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()

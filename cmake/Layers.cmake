# Each folder of src/ is one static library. Its headers are reachable as
# "<folder>/Header.h" (or "<INCLUDE_AS>/Header.h") only by itself and by the
# targets that link it, so an include against the direction of the layers fails
# to compile.
function(tavo_layer name)
  cmake_parse_arguments(L "" "EXCLUDE;INCLUDE_AS" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT L_INCLUDE_AS)
    set(L_INCLUDE_AS ${name})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT APPLE)
    list(FILTER sources EXCLUDE REGEX "/macos/")
  endif()
  if(L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  if(NOT sources)
    # A layer whose first file is still to come.
    set(sources ${CMAKE_BINARY_DIR}/layers/empty.cpp)
    if(NOT EXISTS ${sources})
      file(WRITE ${sources} "// A layer without sources yet.\n")
    endif()
  endif()
  add_library(tavo_${name} STATIC ${sources})
  set(include_root ${CMAKE_BINARY_DIR}/layers/${name})
  get_filename_component(link_parent ${include_root}/${L_INCLUDE_AS} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${L_INCLUDE_AS} SYMBOLIC)
  target_include_directories(tavo_${name} PUBLIC ${include_root})
  target_link_libraries(tavo_${name} PUBLIC ${L_PUBLIC_DEPS} PRIVATE ${L_PRIVATE_DEPS})
endfunction()

# romw_library(NAME [RECURSE] GLOBS pattern... LINKS target...)
# A static library of the sources of a floor or room, the patterns taken
# relative to the calling folder (RECURSE: into the floor's rooms too); a
# main.cpp is a program's, never a library's. It links PUBLIC the floors it
# stands on. Adding a file needs no edit of a CMakeLists.txt.
function(romw_library name)
  cmake_parse_arguments(lib "RECURSE" "" "GLOBS;LINKS" ${ARGN})
  set(mode GLOB)
  if(lib_RECURSE)
    set(mode GLOB_RECURSE)
  endif()
  set(sources)
  foreach(glob ${lib_GLOBS})
    file(${mode} found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${glob})
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  # empty.cpp keeps the target valid while the folder has no source of its own.
  add_library(${name} STATIC ${sources} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${lib_LINKS})
endfunction()

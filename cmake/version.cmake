# The commit the programs are built from, shown by --version. It is taken
# when the build is configured (a later commit shows after the next
# configure); a tree without git, or a tarball, leaves it empty. It can also
# be given: -DROMW_COMMIT=abc1234.
if(NOT DEFINED ROMW_COMMIT)
  set(ROMW_COMMIT "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    # Only a checkout of this tree counts: a tarball unpacked inside some
    # other repository must not show that repository's commit.
    execute_process(
      COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel --short=12 HEAD
      RESULT_VARIABLE git_status
      OUTPUT_VARIABLE git_output
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
    string(REPLACE "\n" ";" git_output "${git_output}")
    list(LENGTH git_output git_lines)
    if(git_status EQUAL 0 AND git_lines EQUAL 2)
      list(GET git_output 0 git_top)
      list(GET git_output 1 git_commit)
      file(REAL_PATH "${git_top}" git_top)
      file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_top)
      if(git_top STREQUAL source_top AND git_commit MATCHES "^[0-9a-f]+$")
        set(ROMW_COMMIT "${git_commit}")
      endif()
    endif()
  endif()
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/version_info.cpp.in
               ${PROJECT_BINARY_DIR}/generated/version_info.cpp @ONLY)
target_sources(core_job PRIVATE ${PROJECT_BINARY_DIR}/generated/version_info.cpp)

# What `cmake --install` puts under the prefix: both programs, the bundled
# example workspace, the manual pages (gzip-compressed when gzip is there),
# the README and the user guide, and the bash and zsh completion.
include(GNUInstallDirs)

install(TARGETS romwriter_tty RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET romwriter)
  install(TARGETS romwriter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The workspace is listed file by file: a SOCKET.BIN or an output file left in
# examples/ by a run there must not be installed.
set(ROMW_EXAMPLE_FILES README.md ROM.CFG VC.CFG pattern27256.hex)
list(TRANSFORM ROMW_EXAMPLE_FILES PREPEND ${PROJECT_SOURCE_DIR}/examples/)
install(FILES ${ROMW_EXAMPLE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/romwriter/examples)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/doc/guide.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# bash-completion loads a command's completion by the command's name; zsh
# finds _romwriter on its fpath (both programs in one file).
foreach(program romwriter romwriter_tty)
  install(FILES ${PROJECT_SOURCE_DIR}/completion/romwriter.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/completion/_romwriter
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)

set(ROMW_MAN_PAGES romwriter_tty.1 romwriter.1 romwriter-files.5)
find_program(ROMW_GZIP gzip)
set(ROMW_MAN_SUFFIX "")
if(ROMW_GZIP)
  set(ROMW_MAN_SUFFIX ".gz")
endif()
set(man_outputs "")
foreach(page ${ROMW_MAN_PAGES})
  set(source ${PROJECT_SOURCE_DIR}/man/${page})
  if(ROMW_GZIP)
    set(output ${PROJECT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${PROJECT_BINARY_DIR}/man/${page}
      COMMAND ${ROMW_GZIP} -9nf ${PROJECT_BINARY_DIR}/man/${page}
      DEPENDS ${source}
      VERBATIM)
  else()
    set(output ${source})
  endif()
  list(APPEND man_outputs ${output})
  string(REGEX MATCH "[0-9]$" section ${page})
  install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_outputs})

# One executable per deliverable, installed into PREFIX/TOLZVR so that PREFIX works as an
# installation root. NAME is the deliverable's six-letter name; the program object lives in a
# library of its area so that the program tests can link it without main().
function(zevra_program NAME)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${ARG_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${ARG_LIBS} zevra_console zevra_records zevra_platform)
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/root/TOLZVR)
  install(TARGETS ${NAME} RUNTIME DESTINATION TOLZVR)
endfunction()

# A tool of the installation (setup, demo data, archive commands, POS stand-ins). BIN also
# installs it in PREFIX/bin, where the user types its name.
function(zevra_tool NAME)
  cmake_parse_arguments(ARG "BIN" "DESTINATION" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${ARG_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${ARG_LIBS})
  if(ARG_DESTINATION)
    set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/root/${ARG_DESTINATION})
    install(TARGETS ${NAME} RUNTIME DESTINATION ${ARG_DESTINATION})
  else()
    set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  endif()
  if(ARG_BIN)
    install(TARGETS ${NAME} RUNTIME DESTINATION bin)
  endif()
endfunction()

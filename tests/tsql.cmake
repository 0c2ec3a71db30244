# The program's statements checked as T-SQL. Every test program records the
# statements it sends in the server's dialect (VELTO_REGISTRO_SQL, see
# src/data/registrosql.h) into one folder; after the last of them,
# tsql_confere parses them all (tools/tsql/confere.js) and fails naming each
# statement SQL Server would refuse and its place in the code.
# tst_dialeto compares the dialect's forms to the letter, and the recording
# marks them: it runs without recording.
set(_sql_registrado ${CMAKE_BINARY_DIR}/sql-registrado)
foreach(t ${_tests})
  get_filename_component(_name ${t} NAME_WE)
  get_filename_component(_dir ${t} DIRECTORY)
  get_filename_component(_sub ${_dir} NAME)
  if(_name STREQUAL "tst_dialeto")
    continue()
  endif()
  set_property(TEST ${_sub}_${_name} APPEND PROPERTY ENVIRONMENT "VELTO_REGISTRO_SQL=${_sql_registrado}")
  set_property(TEST ${_sub}_${_name} APPEND PROPERTY FIXTURES_REQUIRED registro_sql)
endforeach()

add_test(NAME tsql_limpa COMMAND ${CMAKE_COMMAND} -E rm -rf ${_sql_registrado})
set_tests_properties(tsql_limpa PROPERTIES FIXTURES_SETUP registro_sql)

add_test(NAME tsql_instala
  COMMAND ${CMAKE_COMMAND} -DFONTE=${CMAKE_SOURCE_DIR}/tools/tsql -DDESTINO=${CMAKE_BINARY_DIR}/tsql
          -DNOME=tsql -DARQUIVOS=confere.js,autoteste.js -P ${CMAKE_SOURCE_DIR}/tools/instala-npm.cmake)
set_tests_properties(tsql_instala PROPERTIES FIXTURES_SETUP tsql_ferramenta TIMEOUT 900)

find_program(VELTO_NODE node)
add_test(NAME tsql_confere COMMAND ${VELTO_NODE} ${CMAKE_BINARY_DIR}/tsql/confere.js ${_sql_registrado} ${CMAKE_SOURCE_DIR})
set_tests_properties(tsql_confere PROPERTIES FIXTURES_CLEANUP registro_sql FIXTURES_REQUIRED tsql_ferramenta TIMEOUT 300)

# The checker itself, on a made-up tree: what it refuses and where it says.
add_test(NAME tsql_autoteste COMMAND ${VELTO_NODE} ${CMAKE_BINARY_DIR}/tsql/autoteste.js)
set_tests_properties(tsql_autoteste PROPERTIES FIXTURES_REQUIRED tsql_ferramenta TIMEOUT 60)

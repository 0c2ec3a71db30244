# Installs a test tool of tools/ (its files and its npm packages, pinned by
# package-lock.json) into DESTINO:
#   cmake -DFONTE=<tools/x> -DDESTINO=<build>/x -DNOME=x -DARQUIVOS=a.js,b.js -P instala-npm.cmake
# package.json and package-lock.json are always copied. `npm ci` runs only
# when the lock file changed since the last installation; npm's cache is used
# first (--prefer-offline), and npm_config_* variables (cache, offline,
# registry) are honoured as npm reads them.
cmake_minimum_required(VERSION 3.25)
if(NOT FONTE OR NOT DESTINO OR NOT NOME)
  message(FATAL_ERROR "usage: cmake -DFONTE=<tools/x> -DDESTINO=<folder> -DNOME=<x> [-DARQUIVOS=<files>] -P instala-npm.cmake")
endif()
string(REPLACE "," ";" ARQUIVOS "${ARQUIVOS}")
file(MAKE_DIRECTORY "${DESTINO}")
foreach(f package.json package-lock.json ${ARQUIVOS})
  file(COPY_FILE "${FONTE}/${f}" "${DESTINO}/${f}" ONLY_IF_DIFFERENT)
endforeach()

file(SHA256 "${FONTE}/package-lock.json" _lock)
set(_marca "${DESTINO}/node_modules/.velto-instalado")
if(EXISTS "${_marca}")
  file(READ "${_marca}" _feito)
  if(_feito STREQUAL _lock)
    message(STATUS "${NOME}: packages up to date")
    return()
  endif()
endif()

find_program(NPM npm)
find_program(NODE node)
if(NOT NPM OR NOT NODE)
  message(FATAL_ERROR "${NOME}: node and npm are needed (scripts/deps installs nodejs and npm)")
endif()
execute_process(COMMAND "${NPM}" ci --no-audit --no-fund --prefer-offline
                WORKING_DIRECTORY "${DESTINO}" RESULT_VARIABLE _r)
if(NOT _r EQUAL 0)
  message(FATAL_ERROR "${NOME}: npm ci failed (${_r})")
endif()
file(WRITE "${_marca}" "${_lock}")
message(STATUS "${NOME}: packages installed")

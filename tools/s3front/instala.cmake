# Installs the S3 store stand-in (front.js and its npm packages, pinned by
# package-lock.json) into DESTINO: `cmake -DFONTE=<tools/s3front>
# -DDESTINO=<build>/s3front -P instala.cmake`. `npm ci` runs only when the
# lock file changed since the last installation; npm's cache is used first
# (--prefer-offline), and npm_config_* variables (cache, offline, registry)
# are honoured as npm reads them.
cmake_minimum_required(VERSION 3.25)
if(NOT FONTE OR NOT DESTINO)
  message(FATAL_ERROR "usage: cmake -DFONTE=<tools/s3front> -DDESTINO=<folder> -P instala.cmake")
endif()
file(MAKE_DIRECTORY "${DESTINO}")
foreach(f package.json package-lock.json front.js)
  file(COPY_FILE "${FONTE}/${f}" "${DESTINO}/${f}" ONLY_IF_DIFFERENT)
endforeach()

file(SHA256 "${FONTE}/package-lock.json" _lock)
set(_marca "${DESTINO}/node_modules/.velto-instalado")
if(EXISTS "${_marca}")
  file(READ "${_marca}" _feito)
  if(_feito STREQUAL _lock)
    message(STATUS "s3front: packages up to date")
    return()
  endif()
endif()

find_program(NPM npm)
find_program(NODE node)
if(NOT NPM OR NOT NODE)
  message(FATAL_ERROR "s3front: node and npm are needed (scripts/deps installs nodejs and npm)")
endif()
execute_process(COMMAND "${NPM}" ci --no-audit --no-fund --prefer-offline
                WORKING_DIRECTORY "${DESTINO}" RESULT_VARIABLE _r)
if(NOT _r EQUAL 0)
  message(FATAL_ERROR "s3front: npm ci failed (${_r})")
endif()
file(WRITE "${_marca}" "${_lock}")
message(STATUS "s3front: packages installed")

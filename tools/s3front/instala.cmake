# Installs the S3 store stand-in (front.js and its npm packages) into DESTINO:
# `cmake -DFONTE=<tools/s3front> -DDESTINO=<build>/s3front -P instala.cmake`.
set(NOME s3front)
set(ARQUIVOS front.js)
include(${CMAKE_CURRENT_LIST_DIR}/../instala-npm.cmake)

# Writes the build's version header (cmake -P, run at every build):
#   -DSOURCE_DIR=<tree> -DTEMPLATE=<SuiteVersionsBuild.h.in> -DOUTPUT=<header>
# A tree whose HEAD carries a tag builds as "tags/<tag>"; any other tree (or one without git)
# as "trunk", a development version. The build date is the time the header was first written
# for the current commit and tag, so a rebuild of the same sources does not touch it (and does
# not relink every program). SOURCE_DATE_EPOCH, when set, gives the date instead.

set(tag "")
set(commit "none")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --exact-match HEAD
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0)
    set(tag "${out}")
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse HEAD
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0)
    set(commit "${out}")
  endif()
endif()

if(tag STREQUAL "")
  set(ORVANE_VERSION_PATH "trunk")
else()
  # Inside a C string literal.
  string(REPLACE "\\" "\\\\" tag "${tag}")
  string(REPLACE "\"" "\\\"" tag "${tag}")
  set(ORVANE_VERSION_PATH "tags/${tag}")
endif()
set(ORVANE_VERSION_KEY "${commit} ${ORVANE_VERSION_PATH}")

if(EXISTS ${OUTPUT})
  file(STRINGS ${OUTPUT} key_line REGEX "^// key: ")
  if(key_line STREQUAL "// key: ${ORVANE_VERSION_KEY}")
    return()
  endif()
endif()

string(TIMESTAMP ORVANE_BUILD_DATE "%Y-%m-%d %H:%M:%S UTC" UTC)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)

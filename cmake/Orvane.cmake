# Build helpers shared by every folder of the project.

# Assertions are part of the behaviour (preconditions stop the program), so keep them in Release.
foreach(cfg RELEASE RELWITHDEBINFO MINSIZEREL)
  string(REPLACE "-DNDEBUG" "" CMAKE_CXX_FLAGS_${cfg} "${CMAKE_CXX_FLAGS_${cfg}}")
  string(REPLACE "-DNDEBUG" "" CMAKE_C_FLAGS_${cfg} "${CMAKE_C_FLAGS_${cfg}}")
endforeach()

add_library(orvane_options INTERFACE)
target_compile_options(orvane_options INTERFACE -Wall -Wextra)
if(ORVANE_WERROR)
  target_compile_options(orvane_options INTERFACE -Werror)
endif()
if(ORVANE_BOARD)
  target_compile_definitions(orvane_options INTERFACE ORVANE_BOARD=1)
endif()
target_include_directories(orvane_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(ORVANE_SANITIZE)
  add_compile_options(-fsanitize=${ORVANE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${ORVANE_SANITIZE})
endif()
# The fuzz tree: every library carries libFuzzer's coverage instrumentation,
# so a fuzzer is guided by the code it drives, not only by its own file (the
# fuzz targets add the fuzzer's main with -fsanitize=fuzzer).
if(ORVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The sanitizer trees (and the fuzz tree) are built to find faults, not for
# speed or a debugger: -O1, as the sanitizers' and libFuzzer's own guides
# advise, and line tables only (-g1, clang's -gline-tables-only), which keep
# file and line in every report's stack trace. The instrumented -O2 -g
# compile took about twice as long. ORVANE_FULL_DEBUG_INFO=ON keeps the
# build type's own flags, for a debugger.
option(ORVANE_FULL_DEBUG_INFO "Sanitizer trees with the build type's own -O and -g (default: -O1, line tables)" OFF)
if(ORVANE_SANITIZE AND NOT ORVANE_FULL_DEBUG_INFO)
  foreach(lang C CXX)
    if(CMAKE_${lang}_COMPILER_ID MATCHES "Clang")
      set(lines -gline-tables-only)
    else()
      set(lines -g1)
    endif()
    foreach(cfg RELEASE RELWITHDEBINFO MINSIZEREL)
      string(REGEX REPLACE "(^| )-O[23s]( |$)" "\\1-O1\\2" CMAKE_${lang}_FLAGS_${cfg} "${CMAKE_${lang}_FLAGS_${cfg}}")
    endforeach()
    foreach(cfg DEBUG RELWITHDEBINFO)
      string(REGEX REPLACE "(^| )-g( |$)" "\\1${lines}\\2" CMAKE_${lang}_FLAGS_${cfg} "${CMAKE_${lang}_FLAGS_${cfg}}")
    endforeach()
  endforeach()
endif()

# Linking a few hundred test programs against the static libraries: lld
# takes a fraction of the time of the default linker. ORVANE_LINKER names
# one for -fuse-ld= (lld, gold, bfd); "auto" takes lld, else gold, else the
# compiler's default.
set(ORVANE_LINKER "auto" CACHE STRING "Linker for -fuse-ld= (auto: lld, else gold, else the default)")
if(ORVANE_LINKER STREQUAL "auto")
  include(CheckLinkerFlag)
  foreach(ld lld gold)
    check_linker_flag(CXX -fuse-ld=${ld} ORVANE_HAVE_LD_${ld})
    if(ORVANE_HAVE_LD_${ld})
      add_link_options(-fuse-ld=${ld})
      break()
    endif()
  endforeach()
elseif(ORVANE_LINKER)
  add_link_options(-fuse-ld=${ORVANE_LINKER})
endif()

# Test programs are built to check, not to run fast: -O1 in the release tree
# (a fifth less compile time than -O3, and the warnings that need the
# optimiser stay), -O0 in the sanitizer trees (two fifths less than -O1;
# the sanitizers check every access either way). The libraries, programs
# and benchmarks keep the tree's own level. orvane_add_tests links it into
# every test program; a folder that makes its own test programs links
# orvane_test_options too.
add_library(orvane_test_options INTERFACE)
if(ORVANE_SANITIZE AND NOT ORVANE_FUZZ AND NOT ORVANE_FULL_DEBUG_INFO)
  target_compile_options(orvane_test_options INTERFACE -O0)
else()
  target_compile_options(orvane_test_options INTERFACE $<$<CONFIG:Release>:-O1>)
endif()

# orvane_add_library(<name> [DEPS lib...] [LINK target...])
# One static library orvane_<name> from every .cpp of the calling folder.
function(orvane_add_library name)
  cmake_parse_arguments(A "" "" "DEPS;LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(orvane_${name} STATIC ${srcs})
    set(scope PUBLIC)
  else()
    # A folder with headers only (or none yet).
    add_library(orvane_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_link_libraries(orvane_${name} ${scope} orvane_options)
  foreach(dep IN LISTS A_DEPS)
    target_link_libraries(orvane_${name} ${scope} orvane_${dep})
  endforeach()
  if(A_LINK)
    target_link_libraries(orvane_${name} ${scope} ${A_LINK})
  endif()
endfunction()

# orvane_add_program(<name> [DEPS lib...] [LINK target...])
# One executable from every .cpp of the calling folder.
function(orvane_add_program name)
  cmake_parse_arguments(A "" "" "DEPS;LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE orvane_options)
  foreach(dep IN LISTS A_DEPS)
    target_link_libraries(${name} PRIVATE orvane_${dep})
  endforeach()
  if(A_LINK)
    target_link_libraries(${name} PRIVATE ${A_LINK})
  endif()
endfunction()

# Tests with Qt's platform plugins or X windows give the same answer on any
# machine when (1) their environment holds ORVANE_QT_TEST_ENV: widget windows
# under X run without Qt's GL integration (a module Qt unloads before
# LeakSanitizer reports, so its allocations have no module name and no
# suppression can match them), and leaks inside Qt, X and the GL stack are
# suppressed by library name (tests/guikit/lsan.supp); and (2) the program
# calls TestSupport::vKeepLoadedLibraries() (tests/support/LoadedLibraries.h)
# just before its Qt application is deleted (or vKeepLoadedLibrariesAtExit()
# right after making an application that lives in a static), so every
# plugin and driver module is still loaded when LeakSanitizer names the
# frames. A test that
# needs GL under X keeps the GL stack that way and runs on a platform the
# first entry does not touch (tests/mapview/QGLPixelBuffer_test.cpp: Qt's
# offscreen platform on a private Xvfb).
set(ORVANE_QT_TEST_ENV
  QT_XCB_GL_INTEGRATION=none
  LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/guikit/lsan.supp)

# orvane_test_environment(<target> VAR=value...)
# The test program runs through env(1) with these variables, both when CTest
# lists its tests and for every run (a list in the tests' ENVIRONMENT
# property would not survive gtest_discover_tests, which splits it).
# orvane_add_tests gives every program ORVANE_QT_TEST_ENV this way; a folder
# that sets its own variables passes ${ORVANE_QT_TEST_ENV} along with them.
find_program(ORVANE_ENV_PROGRAM env REQUIRED)
# A program that already has an emulator (a folder's
# CMAKE_CROSSCOMPILING_EMULATOR) keeps it, run under env(1): the folder's own
# variables come last and win.
function(orvane_test_environment target)
  set(command ${ORVANE_ENV_PROGRAM} ${ARGN})
  get_target_property(emulator ${target} CROSSCOMPILING_EMULATOR)
  if(emulator)
    list(APPEND command ${emulator})
  endif()
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${command}")
endfunction()

# orvane_add_tests(<folder> [DEPS lib...] [LINK target...] [GL name...])
# Every <Name>_test.cpp of the calling folder becomes its own test program
# (one process per file, so process-wide state never leaks between files).
# The programs named under GL make GL contexts: they run without leak
# checking, since the GL driver keeps its allocations until the process ends.
# Every program gets ORVANE_QT_TEST_ENV (above).
function(orvane_add_tests folder)
  cmake_parse_arguments(A "" "" "DEPS;LINK;GL;SERIAL" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(t IN LISTS tests)
    get_filename_component(base ${t} NAME_WE)
    set(exe test_${folder}_${base})
    add_executable(${exe} ${t})
    target_link_libraries(${exe} PRIVATE orvane_options orvane_test_options orvane_testsupport GTest::gmock
                          GTest::gtest_main)
    foreach(dep IN LISTS A_DEPS)
      target_link_libraries(${exe} PRIVATE orvane_${dep})
    endforeach()
    if(A_LINK)
      target_link_libraries(${exe} PRIVATE ${A_LINK})
    endif()
    set(envmod "")
    if(base IN_LIST A_GL)
      set(envmod ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=0:abort_on_error=1")
    endif()
    # SERIAL: programs whose tests time a whole console and run alone.
    if(base IN_LIST A_SERIAL)
      list(APPEND envmod RUN_SERIAL TRUE)
    endif()
    # A board root of its own in the build tree: what the program writes
    # before a test sets its root (the image cache's folder at start-up) stays there.
    orvane_test_environment(${exe} ORVANE_BOARD_ROOT=${CMAKE_CURRENT_BINARY_DIR}/board-${base} ${ORVANE_QT_TEST_ENV})
    gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "ORVANE_BINARY_DIR=${PROJECT_BINARY_DIR}" TIMEOUT 300 ${envmod})
  endforeach()
endfunction()

# orvane_add_benchmarks(<folder> [DEPS lib...] [LINK target...])
# Every <Name>_bench.cpp becomes bench_<folder>_<Name>; CTest runs each briefly (label bench),
# in its short form (bench/support/BenchRun.h).
function(orvane_add_benchmarks folder)
  cmake_parse_arguments(A "" "" "DEPS;LINK" ${ARGN})
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
  foreach(b IN LISTS benches)
    get_filename_component(base ${b} NAME_WE)
    set(exe bench_${folder}_${base})
    add_executable(${exe} ${b})
    target_link_libraries(${exe} PRIVATE orvane_options benchmark::benchmark_main)
    target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/bench/support)
    foreach(dep IN LISTS A_DEPS)
      target_link_libraries(${exe} PRIVATE orvane_${dep})
    endforeach()
    if(A_LINK)
      target_link_libraries(${exe} PRIVATE ${A_LINK})
    endif()
    add_test(NAME ${exe} COMMAND ${exe} --benchmark_min_time=0.01)
    set_tests_properties(${exe} PROPERTIES LABELS bench TIMEOUT 600
                         ENVIRONMENT "ORVANE_BOARD_ROOT=${CMAKE_CURRENT_BINARY_DIR}/board-${base}")
  endforeach()
endfunction()

# orvane_add_fuzzers(<folder> [DEPS lib...] [LINK target...] [RUNS n])
# Every <Name>_fuzz.cpp (defining LLVMFuzzerTestOneInput) becomes fuzz_<folder>_<Name>;
# only in the clang fuzz build. Its CTest run (label fuzz) is reproducible: it
# replays the seeds (seeds/<Name>/) and every input that once failed it
# (regressions/<Name>/, kept for ever), then makes a fixed number of runs
# (RUNS, default ORVANE_FUZZ_RUNS) from seed 1, into a corpus emptied first.
# Exploratory fuzzing with fresh seeds is ./run.sh fuzz [seconds].
set(ORVANE_FUZZ_RUNS 4000 CACHE STRING "Iterations of each fuzz target in CTest (from seed 1)")
function(orvane_add_fuzzers folder)
  cmake_parse_arguments(A "" "RUNS" "DEPS;LINK" ${ARGN})
  if(NOT A_RUNS)
    set(A_RUNS ${ORVANE_FUZZ_RUNS})
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(f IN LISTS fuzzers)
    get_filename_component(base ${f} NAME_WE)
    set(exe fuzz_${folder}_${base})
    add_executable(${exe} ${f})
    target_compile_options(${exe} PRIVATE -fsanitize=fuzzer)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${exe} PRIVATE orvane_options)
    foreach(dep IN LISTS A_DEPS)
      target_link_libraries(${exe} PRIVATE orvane_${dep})
    endforeach()
    if(A_LINK)
      target_link_libraries(${exe} PRIVATE ${A_LINK})
    endif()
    set(inputs "")
    foreach(kind seeds regressions)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${kind}/${base})
        list(APPEND inputs ${CMAKE_CURRENT_SOURCE_DIR}/${kind}/${base})
      endif()
    endforeach()
    # New inputs go into the first directory: a fresh one on every run, so
    # that one commit always fuzzes from the same corpus.
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/ci_corpus_${base})
    add_test(NAME ${exe}
      COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && shift && exec \"$@\""
              fuzz ${corpus} $<TARGET_FILE:${exe}> -seed=1 -runs=${A_RUNS} -rss_limit_mb=2048 -timeout=60
              -print_final_stats=1 ${corpus} ${inputs})
    set_tests_properties(${exe} PROPERTIES LABELS fuzz TIMEOUT 600
                         ENVIRONMENT "ORVANE_BOARD_ROOT=${CMAKE_CURRENT_BINARY_DIR}/board-${base}")
  endforeach()
endfunction()

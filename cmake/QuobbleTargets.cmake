# quobble_library(<name> [DEPS <targets>...])
#   A static library of every .cpp/.c in the calling folder, named after it
#   (framework/services -> framework_services). Headers are included from the
#   source root: #include "framework/services/Buffer.h".
function(quobble_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# quobble_tests(<label> [SERIAL] [COST <n>] DEPS <targets>...)
#   One GoogleTest executable of every *Test.cpp in the calling tests folder,
#   discovered by CTest and labelled with the folder's last name. SERIAL runs
#   its tests one at a time with nothing else beside them, for tests that
#   publish per-user named objects (a cache server) other test programs
#   would find. COST ranks its tests before cheaper ones where ctest has no
#   times of its own yet (a fresh tree), so that long runs start first.
function(quobble_tests label)
  cmake_parse_arguments(ARG "SERIAL" "COST" "DEPS;SOURCES" ${ARGN})
  set(extra_properties)
  if(ARG_SERIAL)
    set(extra_properties RUN_SERIAL TRUE)
  endif()
  if(ARG_COST)
    list(APPEND extra_properties COST ${ARG_COST})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${label} ${sources} ${ARG_SOURCES})
  target_include_directories(test_${label} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_${label} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${label} PRIVATE
    QUOBBLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QUOBBLE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(test_${label}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS ${label} ${extra_properties})
endfunction()

# quobble_fuzz_target(<name> SOURCE <file> DEPS <targets>...)
#   <file> defines LLVMFuzzerTestOneInput. With QUOBBLE_FUZZ it becomes a
#   libFuzzer program fuzz_<name>; in every build it is also linked with the
#   seed runner as fuzzseed_<name>, which CTest runs over fuzz/<name>/seeds.
function(quobble_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  add_executable(fuzzseed_${name} ${ARG_SOURCE} ${CMAKE_SOURCE_DIR}/fuzz/SeedRunner.cpp
                 ${CMAKE_SOURCE_DIR}/fuzz/LeakSuppressions.cpp ${CMAKE_SOURCE_DIR}/fuzz/ModulePins.cpp)
  target_link_libraries(fuzzseed_${name} PRIVATE ${ARG_DEPS})
  target_include_directories(fuzzseed_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  add_test(NAME fuzz_${name} COMMAND fuzzseed_${name} ${CMAKE_SOURCE_DIR}/fuzz/${name}/seeds)
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz)
  if(QUOBBLE_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCE} ${CMAKE_SOURCE_DIR}/fuzz/LeakSuppressions.cpp
                   ${CMAKE_SOURCE_DIR}/fuzz/ModulePins.cpp)
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz-programs fuzz_${name})
  endif()
endfunction()

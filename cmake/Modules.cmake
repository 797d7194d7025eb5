# Shared compile settings and the helpers that define engine and game modules.

add_library(sky_options INTERFACE)
target_compile_options(sky_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports string concatenation at -O3 as overlapping memcpy (a known false positive, fixed in 13).
    target_compile_options(sky_options INTERFACE -Wno-restrict)
endif()
target_include_directories(sky_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(sky_options INTERFACE SKY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# SKY_ASSERT checks (platform/core/Assert.h) in every build but Release: the test build (RelWithDebInfo) and
# the sanitizer build (Debug) run with them, the game ships without.
target_compile_definitions(sky_options INTERFACE $<$<NOT:$<CONFIG:Release>>:SKY_ASSERTIONS>)
if(SKY_FUZZ)
    # Coverage for the fuzzer in every module the fuzz targets reach.
    target_compile_options(sky_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(sky_options INTERFACE -fsanitize=address,undefined)
endif()
if(SKY_SANITIZE)
    target_compile_options(sky_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    target_link_options(sky_options INTERFACE -fsanitize=address,undefined)
endif()

# sky_add_module(NAME <target> DIR <folder under src/> DEPS <libs...>)
# Every .cpp in the folder belongs to the module, so adding a component is adding its file pair.
function(sky_add_module)
    cmake_parse_arguments(M "" "NAME;DIR" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${M_DIR}/*.cpp)
    if(sources)
        add_library(${M_NAME} STATIC ${sources})
        target_link_libraries(${M_NAME} PUBLIC sky_options ${M_DEPS})
    else()
        add_library(${M_NAME} INTERFACE)
        target_link_libraries(${M_NAME} INTERFACE sky_options ${M_DEPS})
    endif()
endfunction()

# sky_add_test(NAME <target> DIR <folder under tests/> DEPS <libs...> [LABELS <labels...>])
function(sky_add_test)
    cmake_parse_arguments(T "" "NAME;DIR" "DEPS;LABELS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${T_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${T_NAME} ${sources})
    target_link_libraries(${T_NAME} PRIVATE sky_test_support ${T_DEPS} GTest::gtest GTest::gmock sky_test_main)
    gtest_discover_tests(${T_NAME} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${T_LABELS}")
endfunction()

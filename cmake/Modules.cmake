# Common warning and sanitizer flags for everything we compile.
add_library(rr_flags INTERFACE)
target_compile_options(rr_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
if(RR_WERROR)
  target_compile_options(rr_flags INTERFACE -Werror)
endif()
if(RR_SANITIZE)
  target_compile_options(rr_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rr_flags INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(rr_flags INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
  RR_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

# rr_add_module(NAME DEPS ...): a static library rr_NAME from src/NAME/**/*.cpp.
function(rr_add_module NAME)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${NAME}/*.cpp)
  if(SOURCES)
    add_library(rr_${NAME} STATIC ${SOURCES})
    target_include_directories(rr_${NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(rr_${NAME} PUBLIC rr_flags ${ARG_DEPS})
  else()
    # A folder with headers only (or nothing yet) still gives a target to link.
    add_library(rr_${NAME} INTERFACE)
    target_include_directories(rr_${NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(rr_${NAME} INTERFACE rr_flags ${ARG_DEPS})
  endif()
endfunction()

# rr_add_tests(NAME LIBS ...): test_NAME from tests/NAME/*.cpp, each test registered with CTest.
function(rr_add_tests NAME)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${NAME}/*.cpp)
  add_executable(test_${NAME} ${SOURCES})
  target_include_directories(test_${NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${NAME} PRIVATE ${ARG_LIBS} rr_testsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(test_${NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${NAME})
endfunction()

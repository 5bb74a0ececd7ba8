# The browser build's dependencies (emcmake cmake ... -DRR_WEB_DEPS=DIR; `make web` does it).
# SDL2, FreeType and Box2D are built from Debian's sources by scripts/web-deps.sh into
# DIR/prefix; the header-only libraries are the Debian -dev packages' headers, reached through a
# folder of links so the compiler never sees the rest of the desktop's /usr/include. Each
# dependency gives the same target name as on the desktop, so the modules are declared once.
set(RR_WEB_DEPS "${PROJECT_BINARY_DIR}/../web-deps" CACHE PATH "Where scripts/web-deps.sh built the libraries")
get_filename_component(RR_WEB_PREFIX "${RR_WEB_DEPS}/prefix" ABSOLUTE)
if(NOT EXISTS "${RR_WEB_PREFIX}/.built-freetype")
  message(FATAL_ERROR "The browser build's libraries are not in ${RR_WEB_PREFIX}: run scripts/web-deps.sh ${RR_WEB_DEPS}")
endif()

set(RR_WEB_HEADERS "${PROJECT_BINARY_DIR}/desktop-headers")
file(MAKE_DIRECTORY "${RR_WEB_HEADERS}")
foreach(DIR glm nlohmann fmt spdlog stb)
  if(NOT EXISTS "/usr/include/${DIR}")
    message(FATAL_ERROR "/usr/include/${DIR} is missing: scripts/install-deps.sh installs it")
  endif()
  file(CREATE_LINK "/usr/include/${DIR}" "${RR_WEB_HEADERS}/${DIR}" SYMBOLIC)
endforeach()

function(rr_web_interface NAME)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEFINES;LIBS;LINK" ${ARGN})
  add_library(${NAME} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    set_target_properties(${NAME} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
  endif()
  if(ARG_DEFINES)
    set_target_properties(${NAME} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
  endif()
  if(ARG_LIBS)
    set_target_properties(${NAME} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
  endif()
  if(ARG_LINK)
    set_target_properties(${NAME} PROPERTIES INTERFACE_LINK_OPTIONS "${ARG_LINK}")
  endif()
endfunction()

rr_web_interface(glm::glm INCLUDES "${RR_WEB_HEADERS}")
rr_web_interface(nlohmann_json::nlohmann_json INCLUDES "${RR_WEB_HEADERS}")
rr_web_interface(fmt::fmt INCLUDES "${RR_WEB_HEADERS}" DEFINES FMT_HEADER_ONLY)
rr_web_interface(spdlog::spdlog INCLUDES "${RR_WEB_HEADERS}" DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL
                 LIBS fmt::fmt)
# The game's own code uses no TBB call, and the page has one thread: nothing to link for either.
rr_web_interface(TBB::tbb)
rr_web_interface(Threads::Threads)
rr_web_interface(box2d::box2d INCLUDES "${RR_WEB_PREFIX}/include" LIBS "${RR_WEB_PREFIX}/lib/libbox2d.a")
rr_web_interface(Freetype::Freetype INCLUDES "${RR_WEB_PREFIX}/include/freetype2"
                 LIBS "${RR_WEB_PREFIX}/lib/libfreetype.a;${RR_WEB_PREFIX}/lib/libpng16.a;${RR_WEB_PREFIX}/lib/libz.a")
rr_web_interface(SDL2::SDL2 INCLUDES "${RR_WEB_PREFIX}/include" LIBS "${RR_WEB_PREFIX}/lib/libSDL2.a")
# GL entry points: WebGL 2 through emscripten's OpenGL ES 3.0 headers (app/web/include/epoxy).
rr_web_interface(PkgConfig::EPOXY INCLUDES "${PROJECT_SOURCE_DIR}/app/web/include"
                 LINK "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")

# The common flags of cmake/Modules.cmake, for clang and the page: clang has no -Wshadow=local,
# exceptions must be asked for (the game catches what it throws), and the content is packaged at
# /content. Called once rr_flags exists.
function(rr_web_flags)
  set(OPTIONS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -fexceptions)
  if(RR_WERROR)
    list(APPEND OPTIONS -Werror)
  endif()
  set_target_properties(rr_flags PROPERTIES INTERFACE_COMPILE_OPTIONS "${OPTIONS}" INTERFACE_LINK_OPTIONS -fexceptions
    INTERFACE_COMPILE_DEFINITIONS "GLM_FORCE_XYZW_ONLY;GLM_ENABLE_EXPERIMENTAL;RR_CONTENT_DIR=\"/content\"")
endfunction()

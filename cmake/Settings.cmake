# Compiler and linker settings, the third-party libraries and the precompiled header.
if(NOT EXISTS "${MARVOLT_THIRD_PARTY}/include")
  message(FATAL_ERROR "MARVOLT_THIRD_PARTY is not set. scripts/build prepares and passes it.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_SHARED_MODULE_PREFIX "")

add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_IE=0x0600 PSAPI_VERSION=1
                        _GLIBCXX_ASSERTIONS)
# GCC 12 reports bounds and overlaps in std::string code that can never run, hence the -Wno.
# -Wconditionally-supported catches a CString passed through "...".
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-O2;-gdwarf-4;-g1;-Wall;-Wextra;-Werror>"
                    "$<$<COMPILE_LANGUAGE:CXX>:-Wconditionally-supported;-Winvalid-pch>"
                    "$<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds;-Wno-restrict;-Wno-stringop-overread>")
option(MARVOLT_UBSAN "Trap on undefined behaviour" OFF)
if(MARVOLT_UBSAN)
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-fsanitize=undefined;-fno-sanitize=vptr;-Wno-error>"
                      "$<$<COMPILE_LANGUAGE:CXX>:-fsanitize-undefined-trap-on-error>")
endif()
add_link_options(-static -Wl,--kill-at,--nxcompat,--dynamicbase)
include_directories(SYSTEM ${MARVOLT_THIRD_PARTY}/include)
string(APPEND CMAKE_CXX_STANDARD_LIBRARIES
       " -lshlwapi -lcomctl32 -lpsapi -lversion -lgdiplus -lmsimg32 -limm32 -liphlpapi -lnetapi32")

foreach(library jsoncpp pugixml sqlite3 gtest)
  add_library(${library} STATIC IMPORTED)
  set_target_properties(${library} PROPERTIES
                        IMPORTED_LOCATION ${MARVOLT_THIRD_PARTY}/lib/lib${library}.a)
endforeach()

# Linked into every binary. Its precompiled header serves them all.
add_library(compat OBJECT platform/compat/WindowsXp.cpp)
target_precompile_headers(compat PRIVATE cmake/Precompiled.h)

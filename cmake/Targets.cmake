# The few kinds of target that the tree is made of. Sources are found by folder.

function(marvolt_sources out folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# marvolt_library(NAME FOLDER [DEPENDENCY...]): a static library of the sources under FOLDER,
# except its Exports.cpp, which belongs to the DLL made of that library.
function(marvolt_library name folder)
  marvolt_sources(sources ${folder})
  list(FILTER sources EXCLUDE REGEX "/Exports\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_precompile_headers(${name} REUSE_FROM compat)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# marvolt_binary(FILE [GUI] SOURCES ... [LIBRARIES ...] [STAGE FOLDER]): the DLL or program FILE.
# Its target is FILE without the extension. STAGE is its folder within the installation folder.
function(marvolt_binary file)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GUI" "STAGE" "SOURCES;LIBRARIES")
  cmake_path(GET file STEM name)
  if(file MATCHES "\\.dll$")
    add_library(${name} MODULE ${arg_SOURCES})
    # Without this the symbol <name>_EXPORTS would make the precompiled header unusable.
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    target_link_options(${name} PRIVATE -Wl,--exclude-all-symbols)
  else()
    add_executable(${name} ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ${arg_GUI})
    target_link_options(${name} PRIVATE -municode)
  endif()
  target_precompile_headers(${name} REUSE_FROM compat)
  target_link_libraries(${name} PRIVATE compat ${arg_LIBRARIES})
  if(arg_STAGE)
    marvolt_stage(${arg_STAGE}/${file} ${name} ${CMAKE_STRIP} $<TARGET_FILE:${name}> -o)
  endif()
endfunction()

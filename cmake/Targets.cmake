# The few kinds of target that the tree is made of. Sources are found by folder.

function(marvolt_sources out folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The layer of the sources in FOLDER: a folder of src/, or else the top folder of the tree.
function(marvolt_layer_of out folder)
  cmake_path(ABSOLUTE_PATH folder NORMALIZE OUTPUT_VARIABLE folder)
  cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
  string(REGEX MATCH "^(src/[^/]+|[^/]+)" layer ${folder})
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# marvolt_layer_includes(TARGET SCOPE LAYER): puts LAYER, say src/ui, on the include path of TARGET,
# and nothing beside it: a folder of the build holds a link "ui" to it alone. A target so sees its
# own layer and those of what it links, and an include of any other layer does not compile.
function(marvolt_layer_includes target scope layer)
  cmake_path(GET layer FILENAME name)
  set(view ${CMAKE_BINARY_DIR}/layers/${name})
  if(NOT EXISTS ${view}/${name})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${view}/${name} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${view})
endfunction()

# marvolt_library(NAME FOLDER [DEPENDENCY...]): a static library of the sources under FOLDER,
# except its Exports.cpp, which belongs to the DLL made of that library.
function(marvolt_library name folder)
  marvolt_sources(sources ${folder})
  list(FILTER sources EXCLUDE REGEX "/Exports\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
    target_precompile_headers(${name} REUSE_FROM compat)
  else()
    set(scope INTERFACE)
    add_library(${name} INTERFACE)
  endif()
  target_link_libraries(${name} ${scope} ${ARGN})
  marvolt_layer_of(layer ${folder})
  marvolt_layer_includes(${name} ${scope} ${layer})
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
  marvolt_layer_of(layer ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT layer STREQUAL "src")
    marvolt_layer_includes(${name} PRIVATE ${layer})
  endif()
  if(arg_STAGE)
    marvolt_stage(${arg_STAGE}/${file} ${name} ${CMAKE_STRIP} $<TARGET_FILE:${name}> -o)
  endif()
endfunction()

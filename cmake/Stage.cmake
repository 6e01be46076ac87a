# The installation tree in <build>/stage. The installation folder lies two levels down, because
# the launcher looks for OrvUtil.dll two levels above itself.
set(MARVOLT_INSTALL_DIR ${PROJECT_BINARY_DIR}/stage/Host/Client)

# marvolt_stage(FILE INPUT COMMAND...): FILE, relative to the installation folder, is made from
# INPUT by COMMAND followed by the file's full path.
function(marvolt_stage file input)
  cmake_path(SET output NORMALIZE ${MARVOLT_INSTALL_DIR}/${file})
  cmake_path(GET output PARENT_PATH folder)
  add_custom_command(OUTPUT ${output} DEPENDS ${input} COMMENT "Staging ${file}" VERBATIM
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND ${ARGN} ${output})
  string(MAKE_C_IDENTIFIER "stage_${file}" target)
  add_custom_target(${target} DEPENDS ${output})
  set_property(GLOBAL APPEND PROPERTY MARVOLT_STAGED ${target})
endfunction()

# Stages a folder that is arranged as it is installed. X.svg becomes X.png, X.ico.svg X.ico.
function(marvolt_stage_folder folder)
  cmake_path(ABSOLUTE_PATH folder)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*)
  foreach(file ${files})
    set(source ${folder}/${file})
    if(file MATCHES "^(.*\\.ico)\\.svg$")
      marvolt_stage(${CMAKE_MATCH_1} ${source} ${PROJECT_SOURCE_DIR}/cmake/make-icon ${source})
    elseif(file MATCHES "^(.*)\\.svg$")
      marvolt_stage(${CMAKE_MATCH_1}.png ${source} rsvg-convert ${source} -o)
    else()
      marvolt_stage(${file} ${source} ${CMAKE_COMMAND} -E copy ${source})
    endif()
  endforeach()
endfunction()

function(marvolt_add_stage_target)
  get_property(staged GLOBAL PROPERTY MARVOLT_STAGED)
  add_custom_target(stage ALL)
  add_dependencies(stage ${staged})
endfunction()

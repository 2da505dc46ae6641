# zef_add_resources(<target> <rc files...>)
# Compiles the target's resource scripts (with the files they include and reference) at build
# time into one generated source that registers the resources under the target's module, so
# that FindResource, LoadString, DialogBoxParam ... with the module's handle find them.
function(zef_add_resources target)
  set(scripts)
  foreach(script ${ARGN})
    get_filename_component(absolute ${script} ABSOLUTE)
    list(APPEND scripts ${absolute})
  endforeach()
  if(NOT scripts)
    message(FATAL_ERROR "zef_add_resources(${target}): no resource scripts given")
  endif()
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND zef_rc -o ${generated} --depfile ${generated}.d ${scripts}
    DEPENDS zef_rc ${scripts}
    DEPFILE ${generated}.d
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${generated})
endfunction()

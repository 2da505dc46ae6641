# Runs zef_rc on a script it must refuse: the run fails, the message matches MESSAGE, and the
# folder the output was to go to stays empty (neither the output nor a temporary file).
#   cmake -DTOOL=<zef_rc> -DSCRIPT=<script.rc> -DWORK=<folder> -DMESSAGE=<regex> -P refuse.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} -o ${WORK}/out.cpp ${SCRIPT}
                RESULT_VARIABLE status ERROR_VARIABLE message OUTPUT_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "zef_rc accepted ${SCRIPT}")
endif()
if(NOT message MATCHES "${MESSAGE}")
  message(FATAL_ERROR "zef_rc refused ${SCRIPT} with \"${message}\", not with a message matching \"${MESSAGE}\"")
endif()
file(GLOB left ${WORK}/* ${WORK}/.*)
if(left)
  message(FATAL_ERROR "zef_rc left files behind: ${left}")
endif()

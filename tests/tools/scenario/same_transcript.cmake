# cmake -DSCENARIO=<tool> -DFILE=<scenario> -P same_transcript.cmake
# Runs the scenario in-process and through a private office process; both must pass and print the
# same transcript.
execute_process(COMMAND ${SCENARIO} ${FILE} OUTPUT_VARIABLE local ERROR_VARIABLE local_err RESULT_VARIABLE local_rc)
execute_process(COMMAND ${SCENARIO} --remote ${FILE} OUTPUT_VARIABLE remote ERROR_VARIABLE remote_err
                RESULT_VARIABLE remote_rc TIMEOUT 300)
if(NOT local_rc EQUAL 0)
  message(FATAL_ERROR "in-process run failed (${local_rc}):\n${local}${local_err}")
endif()
if(NOT remote_rc EQUAL 0)
  message(FATAL_ERROR "remote run failed (${remote_rc}):\n${remote}${remote_err}")
endif()
# Each run saves into a scratch folder of its own.
string(REGEX REPLACE "wz-scenario-[A-Za-z0-9]+" "wz-scenario-SCRATCH" local "${local}")
string(REGEX REPLACE "wz-scenario-[A-Za-z0-9]+" "wz-scenario-SCRATCH" remote "${remote}")
if(NOT local STREQUAL remote)
  message(FATAL_ERROR "the transcripts differ\n--- in-process\n${local}\n--- remote\n${remote}")
endif()

# Runs one harness: first every input that once failed, once each, then new
# inputs grown from the seeds for a while. libFuzzer ends with a non-zero
# status at the first fault. The regression inputs are not seeds, so that
# fuzzing does not dwell on the costly shapes they have.
set(seconds 20)
if(DEFINED ENV{LUMORA_FUZZ_SECONDS})
  set(seconds $ENV{LUMORA_FUZZ_SECONDS})
endif()
set(scratch ${WORK}/${NAME})
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch}/corpus)
# A run longer than a few seconds or a large allocation counts as a fault too.
file(STRINGS ${SOURCE}/options.txt options)
separate_arguments(options UNIX_COMMAND "${options}")

function(run_fuzzer log)
  execute_process(COMMAND ${FUZZER} ${options} -artifact_prefix=${scratch}/ ${ARGN}
    OUTPUT_FILE ${scratch}/${log} ERROR_FILE ${scratch}/${log}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(READ ${scratch}/${log} text)
    message(FATAL_ERROR "${NAME} found a fault (inputs in ${scratch}):\n${text}")
  endif()
endfunction()

file(GLOB regressions ${SOURCE}/regressions/${NAME}/*)
if(regressions)
  run_fuzzer(regressions.txt ${regressions})
endif()
run_fuzzer(log.txt -max_total_time=${seconds} ${scratch}/corpus ${SOURCE}/corpus/${NAME})

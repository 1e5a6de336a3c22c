# Runs one harness over its seeds and regression inputs, then fuzzes for a
# while; libFuzzer stops with a non-zero status at the first fault.
set(seconds 20)
if(DEFINED ENV{LUMORA_FUZZ_SECONDS})
  set(seconds $ENV{LUMORA_FUZZ_SECONDS})
endif()
set(scratch ${WORK}/${NAME})
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch}/corpus)
set(dirs ${scratch}/corpus)
foreach(kind corpus regressions)
  if(IS_DIRECTORY ${SOURCE}/${kind}/${NAME})
    list(APPEND dirs ${SOURCE}/${kind}/${NAME})
  endif()
endforeach()
# A run longer than a few seconds or a large allocation counts as a fault too.
file(STRINGS ${SOURCE}/options.txt options)
separate_arguments(options UNIX_COMMAND "${options}")
execute_process(
  COMMAND ${FUZZER} ${options} -max_total_time=${seconds} -artifact_prefix=${scratch}/ ${dirs}
  OUTPUT_FILE ${scratch}/log.txt ERROR_FILE ${scratch}/log.txt
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(READ ${scratch}/log.txt log)
  message(FATAL_ERROR "${NAME} found a fault (inputs in ${scratch}):\n${log}")
endif()

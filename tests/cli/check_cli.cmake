# Runs dishaim-cli once and checks its exit status and output.
# -DCLI -DARGS (separated by |) -DSTDIN -DCODE -DSTDOUT_FILE -DSTDOUT_START_FILE
# -DSTDERR_REGEX_FILE
string(REPLACE "|" ";" args "${ARGS}")
set(input_option)
if(STDIN)
  set(input_option INPUT_FILE ${STDIN})
endif()
execute_process(COMMAND ${CLI} ${args}
  ${input_option}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

set(failures "")
if(NOT "${code}" STREQUAL "${CODE}")
  string(APPEND failures "exit status ${code}, expected ${CODE}\n")
endif()
if(STDOUT_FILE)
  file(READ ${STDOUT_FILE} expected)
  if(NOT out STREQUAL expected)
    string(APPEND failures "standard output was:\n${out}\nexpected:\n${expected}\n")
  endif()
endif()
if(STDOUT_START_FILE)
  file(READ ${STDOUT_START_FILE} expected)
  string(LENGTH "${expected}" length)
  string(SUBSTRING "${out}" 0 ${length} start)
  if(NOT start STREQUAL expected)
    string(APPEND failures "standard output was:\n${out}\nexpected to start with:\n${expected}\n")
  endif()
endif()
if(STDERR_REGEX_FILE)
  file(READ ${STDERR_REGEX_FILE} regex)
  if(NOT err MATCHES "${regex}")
    string(APPEND failures "standard error was:\n${err}\nexpected to match:\n${regex}\n")
  endif()
endif()
if(failures)
  message(FATAL_ERROR "${CLI} ${args}\n${failures}")
endif()

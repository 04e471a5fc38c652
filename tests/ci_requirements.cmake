# In CI every group of tests is registered and can run: the display, install and help tests are
# only added when X11 and Python are found, and the outside checks need Debian's Python modules and
# the display tools. A set-up that lacks one stops here rather than drop a group of tests unseen.

find_package(X11)
if(NOT X11_FOUND)
  message(FATAL_ERROR "CI: X11 is missing, so the display and install tests would not be registered")
endif()

find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(FATAL_ERROR "CI: no Python interpreter, so the help test would not be registered")
endif()

# The outside checks run Debian's python3 (not the first one on PATH) with openpyxl and python-docx.
set(WZ_TEST_PYTHON /usr/bin/python3)
execute_process(COMMAND ${WZ_TEST_PYTHON} -c "import openpyxl, docx"
                RESULT_VARIABLE wz_python_modules OUTPUT_QUIET ERROR_QUIET)
if(NOT wz_python_modules EQUAL 0)
  message(FATAL_ERROR "CI: ${WZ_TEST_PYTHON} cannot import openpyxl and docx, which the outside checks use")
endif()

# What the tests on a virtual display run.
foreach(tool Xvfb xvfb-run xauth xdotool xprop xwininfo xwd openbox desktop-file-validate)
  find_program(wz_tool_${tool} ${tool})
  if(NOT wz_tool_${tool})
    message(FATAL_ERROR "CI: ${tool} is missing, which the tests on a virtual display need")
  endif()
endforeach()

# Prints the setup stub's size and fails the build when the appended archive
# could no longer start at LIMIT bytes.
file(SIZE "${STUB}" size)
math(EXPR percent "${size} * 100 / ${LIMIT}")
message(STATUS "setup stub: ${size} bytes (${percent}% of ${LIMIT})")
if(size GREATER LIMIT)
  message(FATAL_ERROR "setup stub is ${size} bytes, more than ${LIMIT}")
endif()

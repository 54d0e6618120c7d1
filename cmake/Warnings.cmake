# Warnings every target of ours is built with.
add_library(lettora_warnings INTERFACE)
target_compile_options(lettora_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(LETTORA_WERROR)
  target_compile_options(lettora_warnings INTERFACE -Werror)
endif()

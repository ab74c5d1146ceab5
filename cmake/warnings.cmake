function(bf_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
    # Coroutine frames are allocated with the owner as an extra argument and freed
    # by a plain delete that reads the block's header: g++ 12 flags the pair.
    -Wno-mismatched-new-delete)
  if(BF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

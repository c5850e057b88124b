# brinewell_include_root(TARGET PREFIX DIR)
# Publishes the headers of DIR as "<PREFIX>/Header.h" and nothing else: a
# folder of links in the build tree becomes the target's include root, so a
# library that includes it cannot reach its neighbours' headers by accident.
function(brinewell_include_root target prefix dir)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${prefix})
    file(CREATE_LINK ${dir} ${root}/${prefix} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Each library target sees only its own folder and those of the targets it
# links: its include root in the build tree holds a symbolic link named after
# its folder (build/<preset>/include/<target>/packages/rail -> the source's
# packages/rail), and that root is the target's only public include folder.
# Includes keep their spelling from the repository's root, and one that
# reaches a layer the target does not link fails to compile.

# A real folder left where a link is to go (the layout changed) is removed;
# links inside it are removed, never followed. An old link is overwritten.
function(_trackside_clear_folder link)
  if(IS_DIRECTORY ${link} AND NOT IS_SYMLINK ${link})
    file(REMOVE_RECURSE ${link})
  endif()
endfunction()

# Links `folder` (relative to the source root) into `root`; with EXCEPT, the
# listed subfolders are left out, the folders around them made for real and
# their other entries linked one by one.
function(_trackside_link_folder root folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCEPT")
  set(source ${PROJECT_SOURCE_DIR}/${folder})
  set(link ${root}/${folder})
  set(inner "")
  foreach(except IN LISTS arg_EXCEPT)
    if(except MATCHES "^${folder}/")
      list(APPEND inner ${except})
    endif()
  endforeach()
  if(NOT inner)
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    _trackside_clear_folder(${link})
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
    return()
  endif()
  if(IS_SYMLINK ${link})
    file(REMOVE ${link})
  endif()
  file(MAKE_DIRECTORY ${link})
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} ${source}/*)
  foreach(entry IN LISTS entries)
    if(NOT entry IN_LIST inner)
      _trackside_link_folder(${root} ${entry} EXCEPT ${inner})
    endif()
  endforeach()
endfunction()

# trackside_public_folders(<target> [PRIVATE] <folder>... [EXCEPT <subfolder>...])
# Gives <target> an include root holding the named source folders (less the
# EXCEPT subfolders, which belong to other targets), public unless PRIVATE.
function(trackside_public_folders target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PRIVATE" "" "EXCEPT")
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  foreach(folder IN LISTS arg_UNPARSED_ARGUMENTS)
    _trackside_link_folder(${root} ${folder} EXCEPT ${arg_EXCEPT})
  endforeach()
  if(arg_PRIVATE)
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# trackside_folder_as(<target> PUBLIC|PRIVATE <name> <folder>): an include root
# for <target> holding <folder> under another <name> (tests/support as
# "support", for instance).
function(trackside_folder_as target visibility name folder)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  set(link ${root}/${name})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  _trackside_clear_folder(${link})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  target_include_directories(${target} ${visibility} ${root})
endfunction()

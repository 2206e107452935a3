# The folders' libraries, and the include paths that keep the layers
# (docs/hacking.md) in the build itself.
#
# Every include names its folder ("world/room.h"). Were the source tree one
# include path, any file could include any header. Instead each folder gets an
# include root of its own in the build tree, build/<preset>/include/FOLDER/,
# holding nothing but a link FOLDER -> the source folder, and a library adds
# only its own root to its public include path. What a file can include is
# then exactly its own library's root and those of the libraries it links:
# an include of a folder above (or beside) it finds no such file and the
# compile fails. tools/check-layers names the same mistakes with their reason,
# and with --build tries them against the real compile commands.

# dusk_folder_library(TARGET FOLDER SOURCES... [BELOW LIBRARIES...]): the
# static library TARGET of FOLDER's SOURCES, which may include FOLDER's
# headers and those of the LIBRARIES below it (and what they may include).
#
# FOLDER may be a part of a folder (authoring/check): its root is then
# include/authoring-check/, holding authoring/check -> the source folder, so
# that its headers are included by their whole path ("authoring/check/check.h")
# and no other part of authoring/ is within reach through it.
function(dusk_folder_library target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "BELOW")
  string(REPLACE "/" "-" root_name ${folder})
  set(root ${PROJECT_BINARY_DIR}/include/${root_name})
  if(NOT IS_SYMLINK ${root}/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  add_library(${target} STATIC ${arg_UNPARSED_ARGUMENTS})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${arg_BELOW} PRIVATE dusk_warnings)
endfunction()

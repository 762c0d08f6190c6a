# The interface atlas: the pictures of resources-src/stage/ui/interface.txt,
# each a cell of interface.svg rendered at build time, packed with
# velq_pack --atlas into the atlas "UISpriteAtlas" and that into one archive
# per language:
#   stage-store/AssetBundles/spriteatlas_<lang>_android
# The program looks for "spriteatlas_<lang>" in its download cache (or built
# in under that very name), so these reach it through a content download
# only: the demo content packs them beside the stage archives.
if(NOT TARGET velq_stage_art)
  return()
endif()
set(drawing ${VELQ_STAGE_SRC}/ui/interface.svg)
set(cells_src ${VELQ_STAGE_SRC}/ui/interface.txt)
set(work ${PROJECT_BINARY_DIR}/stage-art/interface)
file(MAKE_DIRECTORY ${work}/pictures ${work}/atlas)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${cells_src})
file(STRINGS ${cells_src} lines)
set(pictures)
foreach(line ${lines})
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE " " ";" words "${line}")
  list(POP_FRONT words name left top width height)
  set(out ${work}/pictures/${name}.png)
  add_custom_command(OUTPUT ${out}
    COMMAND velq_svg_render ${drawing} ${out} ${width} ${height} left=${left} top=${top} width=${width}
      height=${height}
    DEPENDS velq_svg_render ${drawing} ${cells_src}
    COMMENT "Rendering interface picture ${name}" VERBATIM)
  list(APPEND pictures ${out})
endforeach()

set(atlas ${work}/atlas/UISpriteAtlas.json)
add_custom_command(OUTPUT ${atlas} ${work}/atlas/UISpriteAtlas_tex.png
  COMMAND velq_pack --atlas UISpriteAtlas ${work}/atlas ${pictures}
  DEPENDS velq_pack ${pictures}
  COMMENT "Packing the interface atlas" VERBATIM)

set(archives)
foreach(lang de fr en ja pt es ru id ko ar it)
  set(archive ${VELQ_STAGE_STORE}/AssetBundles/spriteatlas_${lang}_android)
  add_custom_command(OUTPUT ${archive}
    COMMAND velq_pack ${work}/atlas ${archive}
    DEPENDS velq_pack ${atlas}
    COMMENT "Packing spriteatlas_${lang}" VERBATIM)
  list(APPEND archives ${archive})
endforeach()
add_custom_target(velq_interface_atlas DEPENDS ${archives})
add_dependencies(velq_stage_art velq_interface_atlas)

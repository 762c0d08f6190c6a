# Stand-in stage pictures: SVG drawings in resources-src/stage rendered to PNG
# at build time, packed into the asset archives a player's build reads (with
# their manifests and the archive list), and a built-in store under the build
# folder: resources/ linked in, plus the rendered built-in pictures.
#   stage-store/AssetBundles/{assetbundlelist,bg_stage,cg_stage,banner_stage,ui_stage,...}_android
#   stage-store/{bg,cutin,icon,card}/*.png, stage-store/ui/adv/*.png (the story screen's own pictures: the date
#   cut-in, the face-window frame, the auto/skip badges, the eye-catch light)
#   stage-store/SpriteAtlas/items.png with its atlas description for every language
if(NOT TARGET velq_svg_render)
  return()
endif()
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)
target_link_libraries(velq_svg_render PRIVATE PkgConfig::RSVG PNG::PNG)

set(VELQ_STAGE_SRC ${PROJECT_SOURCE_DIR}/resources-src/stage)
set(VELQ_STAGE_STORE ${PROJECT_BINARY_DIR}/stage-store)
set(art ${PROJECT_BINARY_DIR}/stage-art)
set(bundles ${VELQ_STAGE_STORE}/AssetBundles)
set(platform _android)
set(kinds bg cg banner ui)  # one archive "<kind>_stage" each
foreach(kind ${kinds})
  file(MAKE_DIRECTORY ${art}/pack/${kind}_stage ${art}/manifests/${kind})
endforeach()
file(MAKE_DIRECTORY ${bundles} ${art}/list ${VELQ_STAGE_STORE}/bg ${VELQ_STAGE_STORE}/cg ${VELQ_STAGE_STORE}/cutin
     ${VELQ_STAGE_STORE}/icon ${VELQ_STAGE_STORE}/card ${VELQ_STAGE_STORE}/SpriteAtlas ${VELQ_STAGE_STORE}/ui/adv)

# The built-in store's own entries, linked.
file(GLOB entries RELATIVE ${PROJECT_SOURCE_DIR}/resources ${PROJECT_SOURCE_DIR}/resources/*)
foreach(entry ${entries})
  if(NOT EXISTS ${VELQ_STAGE_STORE}/${entry})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/resources/${entry} ${VELQ_STAGE_STORE}/${entry} SYMBOLIC)
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/BannerTitles.cmake)
foreach(lang ${VELQ_BANNER_LANGS})
  file(MAKE_DIRECTORY ${art}/pack/banner_stage_${lang})
  set(banner_${lang}_pngs)
endforeach()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELQ_STAGE_SRC}/pictures.txt)
file(STRINGS ${VELQ_STAGE_SRC}/pictures.txt lines)
foreach(kind ${kinds})
  set(${kind}_pngs)
endforeach()
set(builtin_pngs)
foreach(line ${lines})
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE " " ";" words "${line}")
  list(POP_FRONT words where name drawing width height)
  if(where STREQUAL "banner")
    # A banner's title in each language that has one, over the same drawing.
    foreach(lang ${VELQ_BANNER_LANGS})
      if(DEFINED VELQ_BANNER_TITLE_${name}_${lang})
        set(out ${art}/pack/banner_stage_${lang}/${name}.png)
        list(APPEND banner_${lang}_pngs ${out})
        velq_banner_title_args(${name} ${lang} title)
        add_custom_command(OUTPUT ${out}
          COMMAND velq_svg_render ${VELQ_STAGE_SRC}/${drawing} ${out} ${width} ${height} ${words} ${title}
          DEPENDS velq_svg_render ${VELQ_STAGE_SRC}/${drawing} ${VELQ_STAGE_SRC}/pictures.txt
          COMMENT "Rendering stage picture ${name} (${lang})" VERBATIM)
      endif()
    endforeach()
    velq_banner_title_args(${name} plain title)
    list(APPEND words ${title})
  endif()
  if(where IN_LIST kinds)
    set(out ${art}/pack/${where}_stage/${name}.png)
    list(APPEND ${where}_pngs ${out})
  elseif(where STREQUAL "bg_builtin")
    set(out ${VELQ_STAGE_STORE}/bg/${name}.png)
    list(APPEND builtin_pngs ${out})
  elseif(where STREQUAL "cg_builtin")
    set(out ${VELQ_STAGE_STORE}/cg/${name}.png)
    list(APPEND builtin_pngs ${out})
  elseif(where STREQUAL "cutin" OR where STREQUAL "icon" OR where STREQUAL "card")
    set(out ${VELQ_STAGE_STORE}/${where}/${name}.png)
    list(APPEND builtin_pngs ${out})
  elseif(where STREQUAL "ui_adv")
    set(out ${VELQ_STAGE_STORE}/ui/adv/${name}.png)
    list(APPEND builtin_pngs ${out})
  elseif(where STREQUAL "atlas")
    set(out ${VELQ_STAGE_STORE}/SpriteAtlas/${name}.png)
    list(APPEND builtin_pngs ${out})
  else()
    message(FATAL_ERROR "pictures.txt: unknown place '${where}' for ${name}")
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND velq_svg_render ${VELQ_STAGE_SRC}/${drawing} ${out} ${width} ${height} ${words}
    DEPENDS velq_svg_render ${VELQ_STAGE_SRC}/${drawing} ${VELQ_STAGE_SRC}/pictures.txt
    COMMENT "Rendering stage picture ${name}" VERBATIM)
endforeach()

# One picture archive per category with its manifest, then the category's manifest archive; the banners'
# language archives first.
set(packed)
set(banner_manifests)
foreach(lang ${VELQ_BANNER_LANGS})
  set(archive ${bundles}/banner_stage_${lang}${platform})
  set(manifest ${art}/manifests/banner/banner_stage_${lang}.manifest)
  add_custom_command(OUTPUT ${archive} ${manifest}
    COMMAND velq_pack ${art}/pack/banner_stage_${lang} ${archive} --manifest ${manifest}
    DEPENDS velq_pack ${banner_${lang}_pngs}
    COMMENT "Packing banner_stage_${lang}" VERBATIM)
  list(APPEND packed ${archive})
  list(APPEND banner_manifests ${manifest})
endforeach()
foreach(kind ${kinds})
  set(archive ${bundles}/${kind}_stage${platform})
  set(manifest ${art}/manifests/${kind}/${kind}_stage.manifest)
  add_custom_command(OUTPUT ${archive} ${manifest}
    COMMAND velq_pack ${art}/pack/${kind}_stage ${archive} --manifest ${manifest}
    DEPENDS velq_pack ${${kind}_pngs}
    COMMENT "Packing ${kind}_stage" VERBATIM)
  set(list_archive ${bundles}/${kind}_assetbundlemanifestlist${platform})
  add_custom_command(OUTPUT ${list_archive}
    COMMAND velq_pack ${art}/manifests/${kind} ${list_archive}
    DEPENDS velq_pack ${manifest} ${${kind}_manifests}
    COMMENT "Packing ${kind}_assetbundlemanifestlist" VERBATIM)
  list(APPEND packed ${archive} ${list_archive})
endforeach()

set(entries)
foreach(kind ${kinds})
  if(kind STREQUAL "banner")
    foreach(lang ${VELQ_BANNER_LANGS})
      list(APPEND entries "{\"fileName\":\"banner_stage_${lang}\",\"category\":\"banner\"}")
    endforeach()
  endif()
  list(APPEND entries "{\"fileName\":\"${kind}_stage\",\"category\":\"${kind}\"}")
endforeach()
list(JOIN entries "," entries)
file(WRITE ${art}/list/AssetBundleList.json "{\"list\":[${entries}]}\n")

# The built-in item atlas: the cells of items.svg, left to right, under the names the rewards use.
set(cells)
set(x 0)
foreach(item gem heart story still)
  list(APPEND cells "{\"name\":\"${item}\",\"rect\":[${x},0,160,160]}")
  math(EXPR x "${x} + 160")
endforeach()
list(JOIN cells "," cells)
foreach(lang de fr en ja pt es ru id ko ar it)
  file(WRITE ${VELQ_STAGE_STORE}/SpriteAtlas/UISpriteAtlas_InitialData_${lang}.json
    "{\"texture\":\"items.png\",\"sprites\":[${cells}]}\n")
endforeach()
add_custom_command(OUTPUT ${bundles}/assetbundlelist${platform}
  COMMAND velq_pack ${art}/list ${bundles}/assetbundlelist${platform}
  DEPENDS velq_pack ${art}/list/AssetBundleList.json
  COMMENT "Packing the archive list" VERBATIM)

add_custom_target(velq_stage_art ALL DEPENDS ${builtin_pngs} ${packed} ${bundles}/assetbundlelist${platform})
foreach(t velq test_game_story test_game_stage test_game_album test_game_investigation test_app_road test_app_tour
        stage_frame)
  if(TARGET ${t})
    add_dependencies(${t} velq_stage_art)
  endif()
endforeach()
# The program finds the stage store beside itself, as it finds resources/.
add_custom_command(TARGET velq_stage_art POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${VELQ_STAGE_STORE} ${PROJECT_BINARY_DIR}/app/stage-store)
if(TARGET stage_frame)
  target_compile_definitions(stage_frame PRIVATE VELQ_STAGE_STORE="${VELQ_STAGE_STORE}")
endif()

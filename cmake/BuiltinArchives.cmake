# The fixed archives the program opens from its built-in store at every start,
# beside the listed ones (they are never downloaded):
#   stage-store/AssetBundles/bgm00_android          the screens' music (home, events, free play, gacha)
#   stage-store/AssetBundles/bt_c01_android ..      one story-button plate per character, 01 to 10
#     bt_c10_android
#   stage-store/AssetBundles/adv_bt_android         the story-button atlases "aabBT_<nn>b00_FR_SpriteAtlas"
if(NOT TARGET velq_stage_art OR NOT TARGET velq_rooms_media)
  return()
endif()
set(work ${PROJECT_BINARY_DIR}/stage-art/builtin)
set(bundles ${VELQ_STAGE_STORE}/AssetBundles)
file(MAKE_DIRECTORY ${work}/bgm00 ${work}/adv_bt)

# Music: the screens' tracks, synthesised as the rooms' are.
set(tracks)
foreach(track bgm008_d bgm007_b bgm008_b bgm007_a)
  list(APPEND tracks ${work}/bgm00/${track}.wav)
endforeach()
add_custom_command(OUTPUT ${tracks}
  COMMAND velq_rooms_media --screens ${work}/bgm00
  DEPENDS velq_rooms_media
  COMMENT "Making the screens' music" VERBATIM)
add_custom_command(OUTPUT ${bundles}/bgm00_android
  COMMAND velq_pack ${work}/bgm00 ${bundles}/bgm00_android
  DEPENDS velq_pack ${tracks}
  COMMENT "Packing bgm00" VERBATIM)
set(archives ${bundles}/bgm00_android)

# Story buttons: one plate per character, tinted by its number.
set(tints "#d06a7a" "#5a86c8" "#6aa86a" "#c89a4a" "#8a6ac0" "#4aa8a8" "#c8704a" "#7a8a9a" "#b05a9a" "#5a9ab0")
set(atlas_pictures)
foreach(n RANGE 1 10)
  math(EXPR at "${n} - 1")
  list(GET tints ${at} tint)
  if(n LESS 10)
    set(nn 0${n})
  else()
    set(nn ${n})
  endif()
  file(MAKE_DIRECTORY ${work}/bt_c${nn} ${work}/plates/${nn})
  set(plate ${work}/bt_c${nn}/bt_c${nn}_button.png)
  set(atlas_plate ${work}/plates/${nn}/aabBT_${nn}b00_FR_button.png)
  add_custom_command(OUTPUT ${plate} ${atlas_plate}
    COMMAND velq_svg_render ${VELQ_STAGE_SRC}/adv/story_button.svg ${plate} 200 80 tint=${tint}
    COMMAND ${CMAKE_COMMAND} -E copy ${plate} ${atlas_plate}
    DEPENDS velq_svg_render ${VELQ_STAGE_SRC}/adv/story_button.svg
    COMMENT "Rendering story-button plate ${nn}" VERBATIM)
  add_custom_command(OUTPUT ${bundles}/bt_c${nn}_android
    COMMAND velq_pack ${work}/bt_c${nn} ${bundles}/bt_c${nn}_android
    DEPENDS velq_pack ${plate}
    COMMENT "Packing bt_c${nn}" VERBATIM)
  set(atlas ${work}/adv_bt/aabBT_${nn}b00_FR_SpriteAtlas.json)
  add_custom_command(OUTPUT ${atlas}
    COMMAND velq_pack --atlas aabBT_${nn}b00_FR_SpriteAtlas ${work}/adv_bt ${atlas_plate}
    DEPENDS velq_pack ${atlas_plate}
    COMMENT "Packing story-button atlas ${nn}" VERBATIM)
  list(APPEND archives ${bundles}/bt_c${nn}_android)
  list(APPEND atlas_pictures ${atlas})
endforeach()
add_custom_command(OUTPUT ${bundles}/adv_bt_android
  COMMAND velq_pack ${work}/adv_bt ${bundles}/adv_bt_android
  DEPENDS velq_pack ${atlas_pictures}
  COMMENT "Packing adv_bt" VERBATIM)
list(APPEND archives ${bundles}/adv_bt_android)

add_custom_target(velq_builtin_archives DEPENDS ${archives})
add_dependencies(velq_stage_art velq_builtin_archives)

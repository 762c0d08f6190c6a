# The extras rooms' demo content, made at build time by velq_rooms_media:
#   stage-store/bgm_rooms/bgm_01.wav ..   the music room's tracks, packed as the music archive "bgm_rooms"
#   demo-movies/movie_01.mp4 ..           the movie room's movies, listed in the content pack as plain files
#   ad-clips/reward_clip.mp4              the stand-in advertising client's clip, read where it was made
if(NOT TARGET velq_rooms_media)
  return()
endif()
set(VELQ_ROOM_BGM ${VELQ_STAGE_STORE}/bgm_rooms)
set(VELQ_ROOM_MOVIES ${PROJECT_BINARY_DIR}/demo-movies)
set(VELQ_AD_CLIP ${PROJECT_BINARY_DIR}/ad-clips/reward_clip.mp4)
file(MAKE_DIRECTORY ${VELQ_ROOM_BGM} ${VELQ_ROOM_MOVIES} ${PROJECT_BINARY_DIR}/ad-clips)
set(room_outputs)
foreach(i 1 2 3 4 5)
  list(APPEND room_outputs ${VELQ_ROOM_BGM}/bgm_0${i}.wav)
endforeach()
foreach(i 1 2 3 4)
  list(APPEND room_outputs ${VELQ_ROOM_MOVIES}/movie_0${i}.mp4)
endforeach()
list(APPEND room_outputs ${VELQ_AD_CLIP})
add_custom_command(OUTPUT ${room_outputs}
  COMMAND velq_rooms_media ${VELQ_ROOM_BGM} ${VELQ_ROOM_MOVIES} ${VELQ_AD_CLIP}
  DEPENDS velq_rooms_media
  COMMENT "Making the music tracks and movies of the extras rooms" VERBATIM)
# The content pack picks the target up by its name (a "bgm" or "movie" output).
add_custom_target(velq_bgm_movie_media ALL DEPENDS ${room_outputs})
if(TARGET velq_stage_art)
  add_dependencies(velq_bgm_movie_media velq_stage_art)
endif()
# Start-up binds the stand-in advertising client to the clip (a setting may name another).
target_compile_definitions(game_flow PRIVATE VELQ_AD_CLIP="${VELQ_AD_CLIP}")
foreach(t velq test_app_road test_app_tour test_game_economy test_game_minigame test_game_flow)
  if(TARGET ${t})
    add_dependencies(${t} velq_bgm_movie_media)
  endif()
endforeach()

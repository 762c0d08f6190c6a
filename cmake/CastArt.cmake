# The story cast: body and face-part pictures drawn as SVG in resources-src/cast
# and rendered at build time, and the voices of the sample scenario synthesised
# with their lip-sync files, all into the build's stage store:
#   stage-store/cast/*.png       body pictures of the templates ("cast/<name>")
#   stage-store/base/*.png       pictures that dress a shared body ("base/<name>")
#   stage-store/FaceParts/*.png  face parts ("FaceParts/<name>"), beside resources/FaceParts linked in
#     (face templates live in resources/chara: the stage builds "chara/<stem>" from "chara/<stem>.json")
#   stage-store/voice/*.wav, stage-store/voicecsv/*.wav.vol.csv
if(NOT TARGET velq_svg_render OR NOT TARGET velq_voice_synth)
  return()
endif()
set(VELQ_CAST_SRC ${PROJECT_SOURCE_DIR}/resources-src/cast)

# FaceParts holds rendered pictures too, so it is a folder of its own whose
# source files are linked one by one (a linked folder would write into the sources).
set(faceparts ${VELQ_STAGE_STORE}/FaceParts)
if(IS_SYMLINK ${faceparts})
  file(REMOVE ${faceparts})
endif()
file(MAKE_DIRECTORY ${faceparts} ${VELQ_STAGE_STORE}/cast ${VELQ_STAGE_STORE}/base ${VELQ_STAGE_STORE}/voice
     ${VELQ_STAGE_STORE}/voicecsv)
file(GLOB face_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/resources/FaceParts
     ${PROJECT_SOURCE_DIR}/resources/FaceParts/*)
# Links left by files that moved away would name templates that are gone.
file(GLOB face_links LIST_DIRECTORIES false ${faceparts}/*.json)
foreach(link ${face_links})
  if(IS_SYMLINK ${link} AND NOT EXISTS ${link})
    file(REMOVE ${link})
  endif()
endforeach()
foreach(entry ${face_sources})
  if(NOT EXISTS ${faceparts}/${entry})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/resources/FaceParts/${entry} ${faceparts}/${entry} SYMBOLIC)
  endif()
endforeach()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELQ_CAST_SRC}/cast.txt ${VELQ_CAST_SRC}/voices.txt)
set(cast_outputs)
file(STRINGS ${VELQ_CAST_SRC}/cast.txt lines)
foreach(line ${lines})
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE " " ";" words "${line}")
  list(POP_FRONT words where name drawing width height)
  if(where STREQUAL "cast" OR where STREQUAL "base")
    set(out ${VELQ_STAGE_STORE}/${where}/${name}.png)
  elseif(where STREQUAL "face")
    set(out ${faceparts}/${name}.png)
  else()
    message(FATAL_ERROR "cast.txt: unknown place '${where}' for ${name}")
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND velq_svg_render ${VELQ_CAST_SRC}/${drawing} ${out} ${width} ${height} ${words}
    DEPENDS velq_svg_render ${VELQ_CAST_SRC}/${drawing} ${VELQ_CAST_SRC}/cast.txt
    COMMENT "Rendering cast picture ${name}" VERBATIM)
  list(APPEND cast_outputs ${out})
endforeach()

# Voices: <voice name> <pitch Hz> <syllables>; the lip-sync file is the voice
# file's name with ".vol.csv" appended, as the built-in text "voicecsv/<name>.wav.vol".
file(STRINGS ${VELQ_CAST_SRC}/voices.txt lines)
foreach(line ${lines})
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REGEX MATCH "^([^ ]+) ([^ ]+) (.+)$" matched "${line}")
  if(NOT matched)
    message(FATAL_ERROR "voices.txt: not '<name> <pitch> <syllables>': ${line}")
  endif()
  set(wav ${VELQ_STAGE_STORE}/voice/${CMAKE_MATCH_1}.wav)
  set(csv ${VELQ_STAGE_STORE}/voicecsv/${CMAKE_MATCH_1}.wav.vol.csv)
  add_custom_command(OUTPUT ${wav} ${csv}
    COMMAND velq_voice_synth ${wav} ${csv} ${CMAKE_MATCH_2} "${CMAKE_MATCH_3}"
    DEPENDS velq_voice_synth ${VELQ_CAST_SRC}/voices.txt
    COMMENT "Synthesising voice ${CMAKE_MATCH_1}" VERBATIM)
  list(APPEND cast_outputs ${wav} ${csv})
endforeach()

add_custom_target(velq_cast_art ALL DEPENDS ${cast_outputs})
add_dependencies(velq_cast_art velq_stage_art)
foreach(t velq test_game_stage test_game_ui test_game_investigation test_tools_cast stage_frame stage_block
          story_scale story_restore story_skip_chara)
  if(TARGET ${t})
    add_dependencies(${t} velq_cast_art)
  endif()
endforeach()

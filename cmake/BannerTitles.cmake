# Banner titles, drawn into the banner pictures at build time: the demo world's banner, event, event story and
# ending names ("bannerGet", "eventGet" and "eventWorld" of testing/fakeserver/fixtures/demo.json, by the stem of
# each picture they name). Gacha boxes and trade items have no title drawn: their screens write the name under
# the picture. The plain picture
# ("banner_stage") carries the plain (Japanese) name and serves every language without a picture of its own;
# each language version of a name gives a picture in that language's archive ("banner_stage_<code>"),
# listed before the plain archive so that the picture lookup finds it first.
# Included from cmake/StageArt.cmake: sets VELQ_BANNER_LANGS and defines velq_banner_title_args.

set(VELQ_BANNER_WORLD ${PROJECT_SOURCE_DIR}/testing/fakeserver/fixtures/demo.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELQ_BANNER_WORLD})
file(READ ${VELQ_BANNER_WORLD} velq_world)
set(VELQ_BANNER_LANGS)
# The titles of a list's records: each picture the record names (members `pictures`, ";"-separated) takes the
# record's `key`, and each language version of it.
macro(velq_banner_titles_of list pictures key)
  string(JSON velq_count LENGTH "${velq_world}" ${list})
  math(EXPR velq_last "${velq_count} - 1")
  foreach(i RANGE 0 ${velq_last})
    if(velq_last LESS 0)
      break()
    endif()
    string(JSON velq_record GET "${velq_world}" ${list} ${i})
    string(JSON velq_paths GET "${velq_record}" ${pictures})
    string(JSON velq_title GET "${velq_record}" ${key})
    string(JSON velq_versions ERROR_VARIABLE velq_none GET "${velq_record}" byLanguage)
    foreach(velq_path ${velq_paths})
      get_filename_component(velq_stem "${velq_path}" NAME_WE)
      set(VELQ_BANNER_TITLE_${velq_stem}_plain "${velq_title}")
      if(velq_none)
        continue()
      endif()
      string(JSON velq_langs LENGTH "${velq_versions}")
      math(EXPR velq_lang_last "${velq_langs} - 1")
      foreach(j RANGE ${velq_lang_last})
        string(JSON velq_lang MEMBER "${velq_versions}" ${j})
        string(JSON velq_version ERROR_VARIABLE velq_missing GET "${velq_versions}" ${velq_lang} ${key})
        if(NOT velq_missing AND velq_lang MATCHES "^[a-z][a-z]$" AND NOT velq_lang STREQUAL "ja")
          set(VELQ_BANNER_TITLE_${velq_stem}_${velq_lang} "${velq_version}")
          list(APPEND VELQ_BANNER_LANGS ${velq_lang})
        endif()
      endforeach()
    endforeach()
  endforeach()
endmacro()
velq_banner_titles_of("bannerGet;banners" imagePath description)
velq_banner_titles_of("eventGet;events" eventMainImages title)
string(JSON velq_events LENGTH "${velq_world}" eventWorld)
math(EXPR velq_events "${velq_events} - 1")
foreach(e RANGE ${velq_events})
  string(JSON velq_event MEMBER "${velq_world}" eventWorld ${e})
  velq_banner_titles_of("eventWorld;${velq_event};stories" imagePath storyTitle)
  # An ending's picture is named by its endID; the ending screen shows no other name of it.
  string(JSON velq_stories LENGTH "${velq_world}" eventWorld ${velq_event} stories)
  math(EXPR velq_stories "${velq_stories} - 1")
  foreach(s RANGE ${velq_stories})
    velq_banner_titles_of("eventWorld;${velq_event};stories;${s};ends" endID endTitle)
  endforeach()
endforeach()
list(REMOVE_DUPLICATES VELQ_BANNER_LANGS)

# The titles are set in the font the program shows its texts in, which has the Japanese glyphs.
find_program(VELQ_FC_MATCH fc-match)
if(VELQ_FC_MATCH)
  execute_process(COMMAND ${VELQ_FC_MATCH} -f "%{family}" "Noto Sans CJK JP:lang=ja" OUTPUT_VARIABLE velq_family)
  if(NOT velq_family MATCHES "CJK")
    message(WARNING "banner titles: no Noto Sans CJK font (found \"${velq_family}\"); Japanese titles will not show")
  endif()
endif()

# The drawing's title values for a picture in a language ("plain" or a code): the text, a size that keeps it
# within the 640 units the home strips show, its baseline, and the plate behind it; empty when it has none.
function(velq_banner_title_args name lang out)
  set(title "${VELQ_BANNER_TITLE_${name}_${lang}}")
  if(title STREQUAL "")
    set(${out} "title=" "title_size=1" "title_y=0" "title_plate=0" PARENT_SCOPE)
    return()
  endif()
  # Widths in tenths of the font size: about 6 for a Latin letter, 10 for a wide (three-byte) one.
  string(LENGTH "${title}" bytes)
  string(REGEX MATCHALL "[ -~]" narrow "${title}")
  list(LENGTH narrow narrow)
  math(EXPR tenths "6 * ${narrow} + 10 * (${bytes} - ${narrow}) / 3")
  math(EXPR size "6400 / ${tenths}")
  if(size GREATER 64)
    set(size 64)
  endif()
  math(EXPR y "200 + ${size} * 35 / 100")
  set(${out} "title=${title}" "title_size=${size}" "title_y=${y}" "title_plate=0.45" PARENT_SCOPE)
endfunction()

#pragma once
// The movie scene, the movie room and the music room: names and widget
// paths shared by the builders and the tests.
#include <string>

namespace movie_paths {

constexpr const char* kMovieScene = "Movie";
constexpr const char* kMovieCanvas = "MovieCanvas";
constexpr const char* kScreen = "Screen";  // the player's picture, over black
// Movies shipped in the resource store sit in this folder.
constexpr const char* kBuiltInFolder = "Movie/";

constexpr const char* kRoomScene = "MovieRoom";
constexpr const char* kRoomCanvas = "MovieRoomCanvas";
constexpr const char* kLabels = "Room";
constexpr const char* kShowPage = "Show";  // the visible page
constexpr const char* kHidePage = "Hide";  // the leaving page
constexpr const char* kUnlockedCount = "Show/UnlockedCount";
constexpr int kMovies = 4;
// Movie button i (from 0) with its picture, caption in "Text".
inline std::string MovieButton(int i) { return std::string(kShowPage) + "/Movie" + std::to_string(i + 1); }
// Under a movie button: its sign, or the locked card while the movie is not seen.
constexpr const char* kThumb = "Sign";
// A movie's thumbnail among the banner pictures: "movie_01.mp4" -> "movie_01_thumb".
inline std::string Thumbnail(const std::string& file) { return file.substr(0, file.rfind('.')) + "_thumb"; }

}  // namespace movie_paths

namespace music_paths {

constexpr const char* kScene = "MusicRoom";
constexpr const char* kCanvas = "MusicRoomCanvas";
constexpr const char* kPage = "Page";  // the screen's page component
constexpr const char* kPlayingTitle = "Page/Player/PlayingTitle";
constexpr const char* kPlayState = "Page/Player/PlayState";
// The record sleeve on the player panel, under this name among the banner pictures.
constexpr const char* kJacket = "music_jacket";
constexpr const char* kJacketPath = "Page/Player/music_jacket";
constexpr int kTracks = 5;
constexpr int kTracksPerPage = 4;
constexpr int kPages = (kTracks + kTracksPerPage - 1) / kTracksPerPage;
inline std::string ModeIcon(int mode) { return "Page/Player/Mode" + std::to_string(mode); }
inline std::string TrackPage(int page) { return "Page/Tracks" + std::to_string(page + 1); }
inline std::string PageIndicator(int page) { return "Page/Indicators/Dot" + std::to_string(page + 1); }
// Under a track button: the bar lit while it is pointed at or selected.
constexpr const char* kTrackGlow = "Glow";
// Under a page button: the corner mark tinted with the button's state.
constexpr const char* kPageIcon = "Icon";
// The touch page buttons "1", "2", ... under the indicators.
inline std::string PageSelectButton(int page) { return "Page/PageButtons/Page" + std::to_string(page + 1); }
// Track button i (from 0), caption in "Text" (the title or the locked text).
inline std::string TrackButton(int i) { return TrackPage(i / kTracksPerPage) + "/Track" + std::to_string(i + 1); }

}  // namespace music_paths

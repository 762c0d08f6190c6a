#pragma once
// The album records the story controller declares: stills, music, movies,
// scene replays and endings, each with its trophy number (-1: none). The
// album screens keep their own lists; nothing fills these.
#include <string>
#include <vector>

namespace story {

struct CGListItem {
    int trophyNo = -1;
    std::vector<std::string> files;
    std::string thumnail;
    std::string scenario;
};
struct CGList {
    int trophyNo = -1;
    std::vector<CGListItem> items;
};
struct CGData {
    int trophyNo = -1;
    std::vector<CGList> list;
};

struct BGMDataList {
    std::string file;
    std::string title;
};
struct BGMData {
    int trophyNo = -1;
    std::vector<BGMDataList> list;
};

struct MovieListItem {
    int trophyNo = -1;
    std::string file;
    std::string thumnail;
};
struct MovieDataList {
    int trophyNo = -1;
    std::vector<MovieListItem> items;
};
struct MovieData {
    int trophyNo = -1;
    std::vector<MovieDataList> list;
};

struct ReplayDataTrust {
    int id = 0;
    int value = 0;
};
struct ReplayDataItem {
    int routeNo = -1;
    std::string file;
    std::string title;
    std::string label;
    std::vector<std::string> flags;
    std::vector<ReplayDataTrust> trusts;
};
struct ReplayDataList {
    int trophyNo = -1;
    int routeNo = -1;
    std::vector<ReplayDataItem> items;
};
struct ReplayData {
    int trophyNo = -1;
    std::vector<ReplayDataList> list;
};

struct EndDataList {
    int trophyNo = -1;
    std::string type;
    std::vector<std::string> label;
};
struct EndData {
    int trophyNo = -1;
    std::vector<EndDataList> list;
};

}  // namespace story

#pragma once
// The character table "chara/chara_info" (names, dresses, directions, body
// and face files) and the face-word table "config/face_info".
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/story/TagWords.h"

namespace stage {

struct FaceInfo {
    std::string name;
    int face = -1;
    int cheek = -1;
    std::string facestr;
};

// A face-word lookup: -1 and "" leave the character as it is.
struct Face {
    int face = -1;
    std::string facename;
    int cheek = -1;
};

struct CharaTables {
    // name -> {dresses, directions}, each in first-met order.
    std::map<std::string, std::vector<std::vector<std::string>>> CharaDic;
    std::map<std::string, std::string> CharaImageDic;  // name + dress + direction -> body file
    std::map<std::string, std::string> CharaFaceImageDic;  // the same key -> face file, when given
    // State seeds for every character with looks.
    std::map<std::string, std::vector<std::string>> CharaStateDic;
    std::map<std::string, int> CharaFaceDic, CharaCheekDic;
    std::map<std::string, float> CharaPosXDic, CharaPosYDic;
};

// Adds the table's characters to charaList (names not yet there, in table
// order) and to the maps; nothing is emptied first. A bad row or a repeated
// key is skipped with a log line naming its line; the rest of the table still
// loads. False when anything was skipped.
bool InitCharaInfo(std::string_view text, std::vector<std::string>& charaList, CharaTables& tables);
// Rows of the face-word table in file order; nothing in it fails.
std::vector<FaceInfo> InitFaceInfo(std::string_view text);
// Every row whose word stands in the line between a space and a space or
// "]"; later rows win, field by field.
Face CheckFace(std::string_view line, const std::vector<FaceInfo>& faceInfoList);
Face CheckFace(const story::TagWords& words, const std::vector<FaceInfo>& faceInfoList);

}  // namespace stage

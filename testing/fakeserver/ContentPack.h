#pragma once
// A content folder made at build time (cmake/DemoContent.cmake): the files the
// server lists in "asset/get" and serves under files/, and its index
// "content.json":
//   { "timestamp": "...",
//     "assets": [{"assetID": "bg_stage_android", "lang": "all", "file": "android/bg_stage_android",
//                 "fileSize": 1234, "sha256": "<hex>"}, ...] }
#include <string>

#include "testing/fakeserver/Model.h"

namespace velq::testing {

// Checks every listed file against its size and hash, then makes the model
// list and serve the folder. False with the reason, leaving the model alone.
bool UseContentPack(const std::string& folder, Model& model, std::string& error);

}  // namespace velq::testing

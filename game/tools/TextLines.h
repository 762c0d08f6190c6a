#pragma once
// Text read line by line as the tools' files and fields are: a line ends at
// LF, CR or CR LF, and a final line end opens no empty line.
#include <string>
#include <vector>

namespace tools {

std::vector<std::string> SplitLines(const std::string& text);

}  // namespace tools

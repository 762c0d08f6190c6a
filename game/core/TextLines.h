#pragma once
// Text read line by line: a line ends at LF, CR or CR LF, and a final line
// end opens no empty line.
#include <string>
#include <string_view>
#include <vector>

// The lines as views into `text`, which must outlive them.
std::vector<std::string_view> SplitLineViews(std::string_view text);
std::vector<std::string> SplitLines(std::string_view text);

// The cells of the interface drawing (resources-src/stage/ui/interface.txt):
// each picture is rendered alone from its cell, so two cells that overlap
// would each show a piece of the other.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Cell {
    std::string name;
    int left = 0, top = 0, width = 0, height = 0;
};

std::vector<Cell> Cells() {
    std::ifstream in(std::string(VELQ_SOURCE_DIR) + "/resources-src/stage/ui/interface.txt");
    std::vector<Cell> cells;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Cell c;
        words >> c.name >> c.left >> c.top >> c.width >> c.height;
        cells.push_back(c);
    }
    return cells;
}

bool Overlap(const Cell& a, const Cell& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

TEST(InterfaceCells, NoTwoPicturesShareAnyPartOfTheDrawing) {
    const std::vector<Cell> cells = Cells();
    ASSERT_GT(cells.size(), 20u);
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_GT(cells[i].width, 0) << cells[i].name;
        EXPECT_GT(cells[i].height, 0) << cells[i].name;
        for (size_t j = i + 1; j < cells.size(); ++j)
            EXPECT_FALSE(Overlap(cells[i], cells[j])) << cells[i].name << " and " << cells[j].name;
    }
}

}  // namespace

/*
 * Compares registered scene names with those reached or exempt, and suggests for each one left the
 * reached name sharing the longest run of characters. Likeness does the scoring and MissingScenes
 * the choosing.
 */
#include "tests/app/explorer/ExplorerReport.h"

#include <algorithm>
#include <cctype>

namespace explorer {

namespace {

std::string Lower(std::string s) {
    // Takes unsigned char because tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

size_t Likeness(const std::string& a, const std::string& b) {
    const std::string x = Lower(a), y = Lower(b);
    std::vector<size_t> prev(y.size() + 1, 0), row(y.size() + 1, 0);
    size_t best = 0;
    for (size_t i = 1; i <= x.size(); ++i) {
        for (size_t j = 1; j <= y.size(); ++j) {
            // Holds the length of the common run ending at both characters; a mismatch resets it
            // to 0. "Map" and "EventMain" reach 2 at "ma".
            row[j] = x[i - 1] == y[j - 1] ? prev[j - 1] + 1 : 0;
            best = std::max(best, row[j]);
        }
        std::swap(prev, row);
    }
    return best;
}

std::vector<Missing> MissingScenes(const std::vector<std::string>& registered, const std::vector<std::string>& exempt,
                                   const std::vector<std::string>& reached) {
    std::vector<std::string> names = registered;
    std::sort(names.begin(), names.end());
    // Removes only neighbouring duplicates, hence the sort before it.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<Missing> out;
    for (const std::string& name : names) {
        if (Has(reached, name) || Has(exempt, name)) continue;
        Missing m{name, ""};
        size_t best = 0;
        // Ties go to the name first in order, whatever the order of `reached`; a likeness of 0
        // never names one.
        for (const std::string& r : reached)
            if (const size_t like = Likeness(name, r); like > best || (like == best && like > 0 && r < m.nearest)) {
                best = like;
                m.nearest = r;
            }
        out.push_back(m);
    }
    return out;
}

}  // namespace explorer

/*
 * Collects text fields and files in two separate lists, with a third list of indexes that
 * remembers the order across both.
 */
#include "engine/net/WWWForm.h"

#include "engine/data/Encoding.h"

namespace engine {

void WWWForm::AddField(const std::string& name, const std::string& value) {
    // The index is taken before the push, so it names the element about to be added: the first
    // field gets 0.
    order_.push_back({false, fields_.size()});
    fields_.push_back({name, value});
}

void WWWForm::AddField(const std::string& name, int value) { AddField(name, std::to_string(value)); }

void WWWForm::AddBinaryData(const std::string& name, std::vector<uint8_t> data, const std::string& fileName,
                            const std::string& mimeType) {
    order_.push_back({true, parts_.size()});
    parts_.push_back({name, std::move(data), fileName.empty() ? "file.dat" : fileName,
                      mimeType.empty() ? "application/octet-stream" : mimeType});
}

std::string UrlEscape(const std::string& text) { return Encoding::UrlEscape(text); }

// Covers the text fields alone; binary parts are not included.
std::string WWWForm::EncodeUrl() const {
    std::string out;
    for (const auto& f : fields_) {
        if (!out.empty()) out += '&';
        out += UrlEscape(f.name);
        out += '=';
        out += UrlEscape(f.value);
    }
    return out;
}

}  // namespace engine

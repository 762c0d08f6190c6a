#pragma once
// The fields of a form post, in the order they were added. A form with binary
// data is sent as multipart/form-data, otherwise URL-encoded.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class WWWForm {
public:
    struct Field {
        std::string name;
        std::string value;
    };
    struct BinaryPart {
        std::string name;
        std::vector<uint8_t> data;
        std::string fileName;
        std::string mimeType;
    };

    void AddField(const std::string& name, const std::string& value);
    void AddField(const std::string& name, int value);
    // Binary fields make the post multipart. An empty file name becomes
    // "file.dat" and an empty type "application/octet-stream".
    void AddBinaryData(const std::string& name, std::vector<uint8_t> data, const std::string& fileName = "",
                       const std::string& mimeType = "");

    // One entry of the post, in the order it was added: a field or a file.
    struct Entry {
        bool binary;
        size_t index;  // into fields() or binaryParts()
    };

    const std::vector<Field>& fields() const { return fields_; }
    const std::vector<BinaryPart>& binaryParts() const { return parts_; }
    const std::vector<Entry>& order() const { return order_; }
    bool isMultipart() const { return !parts_.empty(); }
    bool empty() const { return fields_.empty() && parts_.empty(); }

    // "a=1&b=x%20y": names and values escaped, every byte outside
    // the unreserved set as %XX.
    std::string EncodeUrl() const;

private:
    std::vector<Field> fields_;
    std::vector<BinaryPart> parts_;
    std::vector<Entry> order_;
};

// The escaping of one component (Encoding::UrlEscape).
std::string UrlEscape(const std::string& text);

}  // namespace engine

// The libraries the programs ask the loader for before main: libcurl is not
// among them (it is opened at run time, beside the first frames). The program
// holds no stand-in screen.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The DT_NEEDED names of a 64-bit ELF file, from its dynamic section; nullopt
// when the file is no such ELF file.
std::optional<std::vector<std::string>> NeededLibraries(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header;
    if (bytes.size() < sizeof header) return std::nullopt;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shoff + header.e_shnum * sizeof(Elf64_Shdr) > bytes.size())
        return std::nullopt;
    auto section = [&](size_t i) {
        Elf64_Shdr s;
        std::memcpy(&s, bytes.data() + header.e_shoff + i * sizeof s, sizeof s);
        return s;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC || dynamic.sh_link >= header.e_shnum) continue;
        const Elf64_Shdr strings = section(dynamic.sh_link);
        if (dynamic.sh_offset + dynamic.sh_size > bytes.size() || strings.sh_offset + strings.sh_size > bytes.size())
            return std::nullopt;
        std::vector<std::string> names;
        for (size_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, bytes.data() + dynamic.sh_offset + at, sizeof entry);
            if (entry.d_tag == DT_NULL) break;
            if (entry.d_tag != DT_NEEDED || entry.d_un.d_val >= strings.sh_size) continue;
            names.emplace_back(bytes.data() + strings.sh_offset + entry.d_un.d_val);
        }
        return names;
    }
    return std::nullopt;
}

TEST(ProgramLinkTest, NoProgramAsksForLibcurlBeforeMain) {
    for (const char* program : {VELQ_PROGRAM, "/proc/self/exe"}) {
        const auto needed = NeededLibraries(program);
        ASSERT_TRUE(needed) << program;
        // The reader sees the libraries that are linked.
        EXPECT_NE(std::find(needed->begin(), needed->end(), "libc.so.6"), needed->end()) << program;
        EXPECT_NE(std::find(needed->begin(), needed->end(), "libSDL2-2.0.so.0"), needed->end()) << program;
        for (const std::string& name : *needed) EXPECT_EQ(name.find("libcurl"), std::string::npos) << program;
    }
}

// The stand-ins' message is in this test program, which links them, and not in the program.
TEST(ProgramLinkTest, TheProgramHoldsNoStandInScreen) {
    auto holds = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return bytes.find("This screen is not built yet.") != std::string::npos;
    };
    EXPECT_TRUE(holds("/proc/self/exe"));
    EXPECT_FALSE(holds(VELQ_PROGRAM));
}

}  // namespace

// A fresh directory under the system's temporary directory for one test,
// removed again with all it holds, whatever a test locked in it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

class TempTree {
public:
    // Named `what`-XXXXXX, so that a tree a crashed test left is told apart.
    explicit TempTree(const std::string& what = "zeb")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (what + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory: " + pattern);
        root_ = pattern;
    }
    ~TempTree()
    {
        // Directories a test made unreadable are opened before they are entered.
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& path() const { return root_; }
    // A directory below the tree (with its parents), made now.
    std::filesystem::path dir(const std::string& name) const
    {
        std::filesystem::path p = root_ / name;
        std::filesystem::create_directories(p);
        return p;
    }
    std::filesystem::path file(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::filesystem::path p = root_ / name;
        write(p, bytes);
        return p;
    }
    std::filesystem::path file(const std::string& name, std::size_t size, uint8_t value = 0x55) const
    {
        return file(name, std::vector<uint8_t>(size, value));
    }
    static void write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path root_;
};

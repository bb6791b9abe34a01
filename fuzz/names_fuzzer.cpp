// The name rules of the directory listing, checked against plain
// reference forms: DOS wildcard matching over whole host names, the
// listing's order, and its selection sort.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/chooser_list.h"
#include "fuzz_machine.h"
#include "machine/dos/wildcard.h"
#include "reference_match.h"

namespace {
std::string no_nul(std::string s)
{
    std::replace(s.begin(), s.end(), '\0', '0');
    return s;
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string pattern = in.ConsumeRandomLengthString(40);
    const std::string name = in.ConsumeRandomLengthString(300);
    if (dos_wildcard_match(pattern, name) != ref::matches(pattern, name))
        fuzz::fail("pattern \"" + pattern + "\" and name \"" + name + "\" match differently");
    const std::string ext = std::string(pattern.c_str()).substr(0, 3);   // as the C text reads it
    if (lists_every_file(ext.c_str()) != (ext.find('*') != std::string::npos))
        fuzz::fail("a star in the extension \"" + ext + "\" read wrongly");

    // Host names hold no NUL: the order is checked on names without one.
    std::string a_name = no_nul(pattern), b_name = no_nul(name);
    if (compare_names(a_name, b_name) != ref::compare(a_name, b_name) ||
        compare_names(b_name, a_name) != ref::compare(b_name, a_name))
        fuzz::fail("order of \"" + a_name + "\" and \"" + b_name + "\" differs");
    // A list of names with their kinds, sorted: the same names in order.
    std::vector<FileEntry> list;
    list.push_back({a_name, 0x20});
    list.push_back({b_name, 0x10});
    while (in.remaining_bytes() > 0 && list.size() < LIST_MAX)
        list.push_back({no_nul(in.ConsumeRandomLengthString(16)), in.ConsumeIntegralInRange<int>(0, 90)});
    std::vector<FileEntry> sorted = list;
    sort_entries(sorted.data(), static_cast<int>(sorted.size()));
    auto key = [](const FileEntry& e) { return e.name + '\0' + std::to_string(e.kind); };
    std::vector<std::string> a, b;
    for (const auto& e : list) a.push_back(key(e));
    for (const auto& e : sorted) b.push_back(key(e));
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    fuzz::check(a == b, "sorting lost or changed an entry");
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (ref::compare(sorted[i - 1].name, sorted[i].name) > 0)
            fuzz::fail("\"" + sorted[i - 1].name + "\" sorted before \"" + sorted[i].name + "\"");
    return 0;
}

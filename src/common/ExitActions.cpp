#include "common/ExitActions.h"

#include <utility>
#include <vector>

namespace exitactions {
namespace {

struct Entry {
    int id;
    std::function<void()> action;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> list;
    return list;
}

} // namespace

int add(std::function<void()> action)
{
    static int next = 0;
    entries().push_back({++next, std::move(action)});
    return next;
}

void remove(int id)
{
    auto &list = entries();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id == id) {
            list.erase(it);
            return;
        }
}

void runAll()
{
    // Taken out before it runs: an action that ends the process, or adds or
    // takes away others, leaves the list whole.
    auto &list = entries();
    while (!list.empty()) {
        const Entry entry = std::move(list.back());
        list.pop_back();
        entry.action();
    }
}

} // namespace exitactions

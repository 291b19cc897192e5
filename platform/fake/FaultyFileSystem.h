#pragma once
// The real file system with one injected failure: the n-th step (counted from 1) fails with
// the given errno without acting. With failAt = 0 nothing fails and the steps are only
// counted, which tells a test how many steps an operation takes. With crossDevice set, every
// rename between two different folders fails with EXDEV, as between two file systems.

#include "../FileSystem.h"

#include <cerrno>
#include <vector>

namespace platform::fake {

class FaultyFileSystem final : public FileSystem {
public:
    int failAt = 0;
    int error = 0;
    int steps = 0;
    bool crossDevice = false;
    std::vector<Step> taken;
    bool failed() const { return failAt > 0 && steps >= failAt; }
    Step failedStep() const { return taken.at(std::size_t(failAt - 1)); }

    void reset(int at, int errorValue)
    {
        failAt = at;
        error = errorValue;
        steps = 0;
        taken.clear();
    }

protected:
    int before(Step step, const FsPath&) override
    {
        taken.push_back(step);
        return ++steps == failAt ? error : 0;
    }

    int beforeRename(const FsPath& from, const FsPath& to) override
    {
        if (int e = before(Step::Rename, to))
            return e;
        return crossDevice && from.parent_path() != to.parent_path() ? EXDEV : 0;
    }
};

} // namespace platform::fake

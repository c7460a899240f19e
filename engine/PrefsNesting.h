#pragma once
// How nested PrefsTransaction scopes combine, for every store: only the outermost scope begins
// and ends the group, and a rollback of any inner scope gives up the whole group.
#include "engine/Log.h"

namespace eng {

class PrefsNesting {
public:
    enum class End { Inner, Commit, Rollback };  // Inner: nothing for the store to do yet

    // True when this began the outermost scope.
    bool Begin() { return depth_++ == 0; }
    End Commit() {
        if (depth_ == 0 || --depth_ > 0) return End::Inner;
        if (!doomed_) return End::Commit;
        doomed_ = false;
        Log::Error("prefs: a group of writes was given up inside; none of it is kept");
        return End::Rollback;
    }
    End Rollback() {
        if (depth_ == 0) return End::Inner;
        doomed_ = true;
        if (--depth_ > 0) return End::Inner;
        doomed_ = false;
        return End::Rollback;
    }
    bool open() const { return depth_ > 0; }

private:
    int depth_ = 0;
    bool doomed_ = false;  // an inner scope rolled back
};

}  // namespace eng

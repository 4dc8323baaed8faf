#pragma once
// What the upgrade operations share: the progress bar they move and the selection they read.

#include <cstddef>
#include <vector>

#include "host/db/object_id.h"
#include "host/editor/aced.h"
#include "host/editor/editor.h"
#include "host/ui/progress_bar.h"

namespace roadbase {

// Moves a progress bar from 0 to 100 over `total` steps, touching it only when the shown percentage
// changes.
class Progress {
public:
    Progress(host::ui::ProgressBar* bar, std::size_t total) : bar_(bar), total_(total) {
        if (!bar_) return;
        bar_->setRange(0, 100);
        bar_->setPos(0);
    }
    ~Progress() {
        if (bar_) bar_->setPos(100);
    }
    void step(std::size_t done) {
        if (!bar_ || total_ == 0) return;
        const int pos = static_cast<int>(done * 100 / total_);
        if (pos != shown_) bar_->setPos(shown_ = pos);
    }

private:
    host::ui::ProgressBar* bar_;
    std::size_t total_;
    int shown_ = 0;
};

// The ids of a selection set handed out by the editor (none when it is not one).
inline const std::vector<host::ObjectId>& Selected(const ads_name selection) {
    static const std::vector<host::ObjectId> none;
    const auto* ids = host::editor::editor().selectionSet(selection[0]);
    return ids ? *ids : none;
}

}  // namespace roadbase

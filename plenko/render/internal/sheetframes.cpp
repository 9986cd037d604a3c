/*
 * Keeps one process-wide list of weak links to sheets, so being listed does not keep a sheet
 * loaded. track adds a link and alive turns the live ones into owning pointers.
 */
#include "plenko/render/internal/sheetframes.h"

#include <algorithm>

namespace plenko {

namespace {

// Never destroyed: sheets may end after the engine's statics.
std::vector<std::weak_ptr<SheetFrames>>& tracked()
{
    static auto* sheets = new std::vector<std::weak_ptr<SheetFrames>>;
    return *sheets;
}

} // namespace

void SheetFrames::track(const std::shared_ptr<SheetFrames>& sheet)
{
    auto& sheets = tracked();
    // Expired links go before each addition, which keeps the list from growing with every sheet
    // ever loaded.
    sheets.erase(std::remove_if(sheets.begin(), sheets.end(),
                                [](const std::weak_ptr<SheetFrames>& weak) { return weak.expired(); }),
                 sheets.end());
    sheets.push_back(sheet);
}

std::vector<std::shared_ptr<SheetFrames>> SheetFrames::alive()
{
    std::vector<std::shared_ptr<SheetFrames>> sheets;
    for (const std::weak_ptr<SheetFrames>& weak : tracked()) {
        if (auto sheet = weak.lock())
            sheets.push_back(std::move(sheet));
    }
    return sheets;
}

} // namespace plenko

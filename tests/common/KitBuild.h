#pragma once

#include "shared/widgets/KitVariant.h"

#include <vector>

// The widget kit's tests run in both builds of the kit, one program each, compiled as the
// plug-ins compile the kit; `thisBuild` is the build of the program.
namespace kitbuild
{
    constexpr auto W = KitVariant::wendrax;
    constexpr auto P = KitVariant::pair;
    constexpr auto thisBuild = kitVariant;

    // The rows of a table of cases (each with its `variant`) that belong to this build.
    template <typename Case>
    std::vector<Case> forThisBuild (std::vector<Case> cases)
    {
        std::vector<Case> kept;
        for (auto& c : cases)
            if (c.variant == thisBuild)
                kept.push_back (std::move (c));
        return kept;
    }
}

#pragma once

#include "core/voyage/VoyageState.h"

// Whether the voyage state holds the result of a draft and trim calculation
// made since the program started, the voyage was started or loaded, or the
// ship was changed.
inline bool conditionCalculated(const VoyageState& state)
{
    return state.condition.has_value();
}

#pragma once

#include "game/services/ShowResult.h"

#include <functional>

// What every prize bought with a rewarded ad does with the ad's result, so
// that the shop, the chest and the daily tasks answer a player alike: the
// loading overlay closes, a watched ad pays, one that could not be shown (no
// fill, no connection) opens the no-connection dialog, and a skipped one pays
// nothing.
void HandleRewardedAdResult(ShowResult result, const std::function<void()>& onWatched,
                            const std::function<void()>& onSkipped = {});

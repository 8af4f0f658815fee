#pragma once

// The outcome of a rewarded ad, as its callback receives it.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

#pragma once

// What a chest roll (or a race place) pays: coins, or a skin not owned yet.
enum class PrizeType { COINS = 0, SKINS = 1 };

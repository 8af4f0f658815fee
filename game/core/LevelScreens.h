#pragma once

// The door from the level flow, the traffic and the meta features up to the
// screens: what a level start, a car press, a pedestrian hit, the win
// sequence, a prize and the shop ask of the screen controller, declared here so that neither room includes
// the ui room. The screen controller (CanvasManager) implements it; the scene hands it to
// GameManager::screens. Without one (a test scene, a tool) the level flow runs
// bare: the first level is built on the first frame and nothing is shown.

#include "engine/timing/Behaviour.h"

#include <string>

namespace rr {
class GameObject;
}

class LevelScreens : public rr::Behaviour {
public:
    // The loading screen; it starts the first level when its bar has run.
    virtual void Loading() = 0;
    virtual void setTextLevel(const std::string& text) = 0;
    // The no-connection dialog (pauses play while it is up).
    virtual void OpenCheckInternet(bool isOpen) = 0;
    // Confetti and win sounds as the last car leaves.
    virtual void PlayWinEff() = 0;
    virtual void OpenWinGame(bool isOpen) = 0;
    // The lose screen; opening also stops the level timer.
    virtual void OpenLoseGame(bool isOpen) = 0;
    // Pays coins into the HUD counter with its roll-up and fly-in.
    virtual void AddCoin(int coin) = 0;
    // The same from the coin burst id (0-2 over the dialog rows, 3 the middle).
    virtual void AddCoinAnim(int id, int coin) = 0;
    // Pays tickets into the HUD counter with its roll-up and fly-in.
    virtual void AddTicket(int ticket) = 0;
    // The overlay over a rewarded ad's wait, and the dialog of an ad that
    // could not be shown.
    virtual void OpenLoadingAds(bool isOpen) = 0;
    virtual void OpenNoInternet(bool isOpen) = 0;
    // The login calendar: opening only while a claim is due.
    virtual void OpenLogin(bool isOpen) = 0;
    // The HUD buttons of play (hidden while a win screen covers the board).
    virtual void ShowGroupBtn(bool isShown) = 0;
    // Is the login calendar up (a level start then leaves isPlay to it).
    virtual bool IsLoginOpen() const = 0;
    // Is the race prize up (it holds a won level's win screen back).
    virtual bool IsRacePrizeOpen() const = 0;
    // A level start enables replay and skip; the mode button from level 5 on.
    virtual void SetLevelButtons(bool replayAndSkip, bool miniGame) = 0;
    // The first-level hand: shown on car (restarted), or hidden with nullptr.
    virtual void ShowTutor(rr::GameObject* car) = 0;
    // A drag set a car moving on the first level: the hand stops.
    virtual void StopTutor() = 0;
    // The mode-button hand (it pauses play while it shows).
    virtual void ShowTutorMiniGame(bool isShown) = 0;
    // The HUD's coin balance at once, without the roll-up.
    virtual void SetTxtCoin(int coin) = 0;
    // Closes the shop and resumes play.
    virtual void CloseShop() = 0;
    // The HUD's ticket balance at once, without the roll-up.
    virtual void SetTxtTicket(int ticket) = 0;
    // Hides the chest dialog (the chest resumes play itself).
    virtual void CloseLuckyChest() = 0;
    // The cover that holds the screens while a prize is paid.
    virtual void SetHidePanel(bool isShown) = 0;
};
